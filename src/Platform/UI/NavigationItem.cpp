#include "NavigationItem.h"

namespace kit {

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
    if (view && !view->parent())
        view->setParent(nullptr); // shown by the bar, which parents it while it shows this item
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
