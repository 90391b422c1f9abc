#include "Extensions/ImageAttachment.h"
#include "Platform/UI/TextFormats.h"
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextEdit>
#include <QTextDocument>
#include <QTextImageFormat>

ImageAttachment::ImageAttachment(QTextEdit* view) : QObject(view), m_view(view)
{
    view->document()->documentLayout()->registerHandler(QTextFormat::ImageObject, this);
}

QRectF ImageAttachment::attachmentBounds(const QRectF& own, std::optional<qreal> textWidth)
{
    if (!textWidth || own.width() <= 0)
        return own;
    return {own.topLeft(), QSizeF(*textWidth, own.height() * (*textWidth / own.width()))};
}

std::optional<qreal> ImageAttachment::textWidth() const
{
    const qreal width = m_view->viewport()->width() - 2 * m_view->document()->documentMargin();
    if (width <= 0)
        return std::nullopt;
    return width;
}

QSizeF ImageAttachment::intrinsicSize(QTextDocument* document, int, const QTextFormat& format)
{
    const QImage image = kit::imageOf(document, format);
    if (image.isNull())
        return {};
    return attachmentBounds(QRectF(QPointF(), image.deviceIndependentSize()), textWidth()).size();
}

void ImageAttachment::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                 const QTextFormat& format)
{
    const QImage image = kit::imageOf(document, format);
    if (!image.isNull())
        painter->drawImage(rect, image);
}
