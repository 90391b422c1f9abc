#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include "Image.h"

namespace kit {

// An item of a navigation bar or toolbar: an image or a title (Done style draws the title bold), a
// custom view, or a flexible space. Tapping it calls its action with the item.
class BarButtonItem : public QObject {
    Q_OBJECT
public:
    enum class Style { Plain, Done };
    using Action = std::function<void(BarButtonItem*)>;

    BarButtonItem(const Image& image, Style style, Action action = {}, QObject* parent = nullptr);
    BarButtonItem(const QString& title, Style style, Action action = {}, QObject* parent = nullptr);
    // Shows `customView` in the bar; the item takes it.
    explicit BarButtonItem(QWidget* customView, QObject* parent = nullptr);
    ~BarButtonItem() override;
    static BarButtonItem* flexibleSpace(QObject* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    std::optional<Image> image() const { return m_image; }
    void setImage(const Image& image);
    Style style() const { return m_style; }
    QWidget* customView() const { return m_customView; }
    bool isFlexibleSpace() const { return m_flexible; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    void setAction(Action action) { m_action = std::move(action); }

    // What a tap does.
    void trigger();

    // The widget that shows the item on screen, while a bar shows it; set by the bar.
    QWidget* view() const { return m_view; }
    void setView(QWidget* view) { m_view = view; }

signals:
    void changed();
    void triggered();

private:
    BarButtonItem(QObject* parent) : QObject(parent) {}
    QString m_title;
    std::optional<Image> m_image;
    Style m_style = Style::Plain;
    QPointer<QWidget> m_customView;
    bool m_flexible = false;
    bool m_enabled = true;
    Action m_action;
    QPointer<QWidget> m_view;
};

} // namespace kit
