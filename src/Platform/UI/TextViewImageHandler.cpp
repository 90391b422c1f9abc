/*
 * Sizes and paints the images embedded in a text document. The layout asks intrinsicSize how much
 * room an image takes, and drawObject stretches the image over the rectangle it is given. The
 * scaling is therefore decided by the reported size alone.
 */
#include "Platform/UI/TextViewImageHandler.h"
#include "Platform/UI/TextFormats.h"
#include <QPainter>
#include <QTextDocument>
#include <QTextImageFormat>

namespace kit {

QSizeF TextViewImageHandler::intrinsicSize(QTextDocument* document, int, const QTextFormat& format)
{
    const QImage image = imageOf(document, format);
    if (image.isNull())
        return {};
    const QSizeF own = image.deviceIndependentSize();
    // The text is laid out at the width of the view's viewport, less the document's margins.
    const qreal width = m_view->viewport()->width() - 2 * document->documentMargin() - m_view->cursorWidth();
    if (width <= 0 || own.width() <= 0)
        return own;
    // An 800 by 400 image in a free width of 400 becomes 400 by 200.
    return {width, own.height() * width / own.width()};
}

void TextViewImageHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                      const QTextFormat& format)
{
    const QImage image = imageOf(document, format);
    if (!image.isNull())
        painter->drawImage(rect, image);
}

} // namespace kit
