#include "NavigationItem.h"

namespace kit {

NavigationItem::~NavigationItem()
{
    delete m_titleView.data();
}

void NavigationItem::adopt(QObject* object)
{
    if (!object)
        return;
    if (!object->parent())
        object->setParent(this);
    if (m_watched.contains(object))
        return;
    m_watched.insert(object);
    connect(object, &QObject::destroyed, this, [this, object] {
        m_left.removeAll(static_cast<BarButtonItem*>(object));
        m_right.removeAll(static_cast<BarButtonItem*>(object));
        if (m_back == object)
            m_back = nullptr;
        m_watched.remove(object);
        emit changed();
    });
}

void NavigationItem::setTitle(const QString& title)
{
    m_title = title;
    emit changed();
}

void NavigationItem::setTitleView(QWidget* view)
{
    // The item keeps the view; a bar parents it only while it shows this item. The view it replaces
    // goes later, not at once: it may be the button whose tap is replacing it.
    if (view == m_titleView)
        return;
    if (m_titleView)
        m_titleView->deleteLater();
    m_titleView = view;
    emit changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item)
{
    setLeftBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem*>& items)
{
    for (BarButtonItem* item : items)
        adopt(item);
    m_left = items;
    emit changed();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item)
{
    setRightBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem*>& items)
{
    for (BarButtonItem* item : items)
        adopt(item);
    m_right = items;
    emit changed();
}

void NavigationItem::setBackBarButtonItem(BarButtonItem* item)
{
    adopt(item);
    m_back = item;
    emit changed();
}

} // namespace kit
