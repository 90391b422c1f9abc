#pragma once
#include <QObject>
#include <QRectF>
#include <QTextObjectInterface>
#include <optional>

class QTextEdit;

// Lays out and draws the images of a text view's document: each image fills the width of the text
// and keeps its proportions, larger or smaller than its own size. Made for a text view, it takes over
// the drawing of that view's images.
class ImageAttachment : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit ImageAttachment(QTextEdit* view);

    // The bounds rule: `own` is the image's own rectangle in points. With a text of the given width,
    // the result keeps own's origin, takes that width and scales the height alike; without one
    // (or for an empty image) it is `own`.
    static QRectF attachmentBounds(const QRectF& own, std::optional<qreal> textWidth);

    // The width of the text in the view: its viewport less the document's margins; none while the
    // view has no width yet.
    std::optional<qreal> textWidth() const;

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    QTextEdit* m_view;
};
