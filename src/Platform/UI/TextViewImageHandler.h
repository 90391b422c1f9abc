#pragma once
#include <QObject>
#include <QPlainTextEdit>
#include <QTextObjectInterface>

namespace kit {

// Draws an image of a text view's document scaled to the width of the text, keeping its proportions,
// larger or smaller than its own size.
class TextViewImageHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit TextViewImageHandler(QPlainTextEdit* view) : QObject(view), m_view(view) {}

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    QPlainTextEdit* m_view;
};

} // namespace kit
