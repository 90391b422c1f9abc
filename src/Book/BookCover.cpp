#include "Book/BookCover.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace BookCover {

std::optional<QImage> fromBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The reader refuses images whose pixels would not fit its memory limit, so a small file that
    // claims a huge image is no image.
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    QImage cover(pixelWidth, pixelHeight, QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::transparent);
    QPainter painter(&cover);
    painter.drawImage(QPoint((pixelWidth - image.width()) / 2, (pixelHeight - image.height()) / 2), image);
    painter.end();
    return cover;
}

} // namespace BookCover
