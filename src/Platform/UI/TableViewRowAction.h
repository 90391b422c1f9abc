#pragma once
#include <QString>
#include <functional>
#include <optional>
#include "Color.h"
#include "TableViewIndexPath.h"

namespace kit {

// A button that a swipe (or a right-click) on a row shows at the row's trailing edge. The Default
// style is drawn red, the Normal style grey, unless a background colour is set.
class TableViewRowAction {
public:
    enum class Style { Default, Normal };
    using Handler = std::function<void(const TableViewRowAction& action, const IndexPath& row)>;

    TableViewRowAction(Style style, QString title, Handler handler)
        : m_style(style), m_title(std::move(title)), m_handler(std::move(handler)) {}

    Style style() const { return m_style; }
    QString title() const { return m_title; }
    Color backgroundColor() const;
    void setBackgroundColor(const Color& color) { m_background = color; }
    // Runs the handler with the row the action was shown for.
    void trigger(const IndexPath& row) const
    {
        if (m_handler)
            m_handler(*this, row);
    }

private:
    Style m_style;
    QString m_title;
    Handler m_handler;
    std::optional<Color> m_background;
};

inline Color TableViewRowAction::backgroundColor() const
{
    if (m_background)
        return *m_background;
    return m_style == Style::Default ? Color::srgb(1.0, 59 / 255.0, 48 / 255.0)
                                     : Color::srgb(199 / 255.0, 199 / 255.0, 204 / 255.0);
}

} // namespace kit
