#pragma once
#include <QImage>
#include <QRectF>
#include <optional>

class QPainter;

// An image in the console's text: it takes one character (U+FFFC) and fills the width of the text,
// keeping its proportions, larger or smaller than its own size.
class ImageAttachment {
public:
    explicit ImageAttachment(QImage image) : m_image(std::move(image)) {}

    // The bounds rule: `own` is the image's own rectangle in points. With a text of the given width,
    // the result keeps own's origin, takes that width and scales the height alike; without one
    // (or for an empty image) it is `own`.
    static QRectF attachmentBounds(const QRectF& own, std::optional<qreal> textWidth);

    const QImage& image() const { return m_image; }
    // The size it is shown at in a text of the given width (none while the text has no width).
    QSizeF shownSize(std::optional<qreal> textWidth) const;
    void draw(QPainter& painter, const QRectF& rect) const;

private:
    QImage m_image;
};
