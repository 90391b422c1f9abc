/*
 * Stores a tab's title and icon; each setter emits changed(), even for an equal value.
 */
#include "TabBarItem.h"

namespace kit {

void TabBarItem::setTitle(const QString& title)
{
    m_title = title;
    emit changed();
}

void TabBarItem::setImage(const Image& image)
{
    m_image = image;
    emit changed();
}

} // namespace kit
