/*
 * Fits an image to the text's width by one shared rule and paints it scaled into the rectangle
 * given.
 */
#include "Extensions/ImageAttachment.h"
#include <QPainter>

QRectF ImageAttachment::attachmentBounds(const QRectF& own, std::optional<qreal> textWidth)
{
    if (!textWidth || own.width() <= 0)
        return own;
    // An image of 200 by 100 in a text 300 wide becomes 300 by 150.
    return {own.topLeft(), QSizeF(*textWidth, own.height() * (*textWidth / own.width()))};
}

QSizeF ImageAttachment::shownSize(std::optional<qreal> textWidth) const
{
    return attachmentBounds(QRectF(QPointF(), m_image.deviceIndependentSize()), textWidth).size();
}

void ImageAttachment::draw(QPainter& painter, const QRectF& rect) const
{
    painter.drawImage(rect, m_image);
}
