/*
 * Holds what one bar item shows and does, while a separate widget draws it. The setters store the
 * new value and emit changed(), on which a BarItemButton reads the item again; that button's click
 * comes back into trigger().
 */
#include "BarButtonItem.h"

namespace kit {

BarButtonItem::BarButtonItem(const Image& image, Style style, Action action, QObject* parent)
    : QObject(parent), m_image(image), m_style(style), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(const QString& title, Style style, Action action, QObject* parent)
    : QObject(parent), m_title(title), m_style(style), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(QWidget* customView, QObject* parent) : QObject(parent), m_customView(customView) {}

BarButtonItem::~BarButtonItem()
{
    // Null if the view was destroyed earlier, for instance by a parent bar; deleting null does
    // nothing.
    delete m_customView.data();
}

BarButtonItem* BarButtonItem::flexibleSpace(QObject* parent)
{
    auto* item = new BarButtonItem(parent);
    item->m_flexible = true;
    return item;
}

void BarButtonItem::setTitle(const QString& title)
{
    m_title = title;
    emit changed();
}

void BarButtonItem::setImage(const Image& image)
{
    m_image = image;
    emit changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    emit changed();
}

void BarButtonItem::trigger()
{
    if (!m_enabled)
        return;
    emit triggered();
    if (m_action)
        m_action(this);
}

} // namespace kit
