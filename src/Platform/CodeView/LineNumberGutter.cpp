/*
 * Paints the strip of line numbers beside a text view and works out how wide it must be. It keeps
 * no copy of the text: the line count and the visible lines are read from the text view at each
 * call, so the view must outlive the gutter.
 */
#include "Platform/CodeView/LineNumberGutter.h"
#include "Platform/UI/TextView.h"
#include <QPainter>
#include <cmath>

namespace kit {

static constexpr int numberPadding = 4; // on each side of the widest number

LineNumberGutter::LineNumberGutter(TextView& textView, QWidget* parent) : QWidget(parent), m_textView(textView) {}

void LineNumberGutter::setStyle(std::optional<LineNumbersStyle> numbers, GutterStyle gutter)
{
    m_numbers = std::move(numbers);
    m_gutter = gutter;
    update();
}

int LineNumberGutter::preferredWidth() const
{
    const int minimum = int(std::ceil(std::max(0.0, m_gutter.minimumWidth)));
    if (!m_numbers)
        return minimum;
    const QString widest = QString::number(std::max<qsizetype>(1, m_textView.lineCount()));
    const QFontMetrics metrics(m_numbers->font.toQFont());
    // Sized by digit count, not by the number itself: 120 lines are measured as "999", so the
    // width changes only when a digit is added.
    return std::max(minimum, metrics.horizontalAdvance(QString(widest.size(), u'9')) + 2 * numberPadding);
}

void LineNumberGutter::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), m_gutter.backgroundColor.toQColor());
    if (!m_numbers)
        return;
    painter.setFont(m_numbers->font.toQFont());
    painter.setPen(m_numbers->textColor.toQColor());
    // Line tops count from the viewport, so its position is mapped to the shared parent and then
    // to this widget; the parent must be an ancestor of the viewport.
    const int offset = m_textView.viewport()->mapTo(parentWidget(), QPoint(0, 0)).y() - y();
    const qreal lineHeight = m_textView.fontMetrics().height();
    for (const TextView::VisibleLine& line : m_textView.visibleLines()) {
        // The number sits on the first text line of its paragraph.
        const QRectF rect(0, offset + line.top, width() - numberPadding, lineHeight);
        // Stopping here relies on the visible lines coming from top to bottom.
        if (rect.top() > height())
            break;
        painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, QString::number(line.lineIndex + 1));
    }
}

} // namespace kit
