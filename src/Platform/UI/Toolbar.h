#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>
#include "BarButtonItem.h"
#include "BarStyle.h"
#include "Color.h"

namespace kit {

// A bar of items in a row (44 points high): image and title buttons, custom views (a text field, say)
// and flexible spaces. A custom view keeps the width it was given, or shares the free width when its
// horizontal size policy is Expanding. The toolbar adopts items that have no parent.
class Toolbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 44;

    explicit Toolbar(QWidget* parent = nullptr);
    // Gives the custom views of items it does not own back to them.
    ~Toolbar() override;

    QList<BarButtonItem*> items() const { return m_items; }
    void setItems(const QList<BarButtonItem*>& items);

    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle style);
    // The background; the bar style's own colour until set.
    std::optional<Color> barTintColor() const { return m_barTint; }
    void setBarTintColor(const std::optional<Color>& color);
    // The colour of the items; the window's tint until set.
    void setTintColor(const std::optional<Color>& color);

    QSize sizeHint() const override { return {320, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QList<BarButtonItem*> m_items;
    QList<QPointer<QWidget>> m_widgets;
    QList<QPointer<QWidget>> m_borrowed;
    BarStyle m_barStyle = BarStyle::Default;
    std::optional<Color> m_barTint;
};

// The background colour of a bar of that style and tint.
QColor barBackground(BarStyle style, const std::optional<Color>& tint);

} // namespace kit
