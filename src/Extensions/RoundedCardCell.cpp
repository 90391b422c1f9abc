#include "RoundedCardCell.h"
#include <QPainter>
#include <QRegion>
#include <algorithm>

RoundedCardCell::RoundedCardCell(const CardShape& shape, Style style, const QString& reuseIdentifier,
                                 QWidget* parent)
    : TableViewCell(style, reuseIdentifier, parent), m_shape(shape)
{
}

void RoundedCardCell::setFrame(const QRect& frame)
{
    TableViewCell::setFrame(QRect(frame.x() + m_shape.leftInset, frame.y() + m_shape.topInset,
                                  frame.width() - m_shape.widthReduction, frame.height() - m_shape.heightReduction));
}

QPainterPath RoundedCardCell::outline(const QRectF& bounds) const
{
    // Start from a plain rectangle and round only the corners the shape names; a radius is never
    // larger than half a side.
    const qreal r = std::min({m_shape.radius, bounds.width() / 2, bounds.height() / 2});
    const qreal d = 2 * r;
    const auto rounded = [this](int corner) { return (m_shape.corners & corner) != 0; };
    const qreal left = bounds.left(), top = bounds.top(), right = bounds.right(), bottom = bounds.bottom();

    QPainterPath path;
    if (rounded(CardShape::TopLeft)) {
        path.moveTo(left, top + r);
        path.arcTo(left, top, d, d, 180, -90);
    } else {
        path.moveTo(left, top);
    }
    if (rounded(CardShape::TopRight))
        path.arcTo(right - d, top, d, d, 90, -90);
    else
        path.lineTo(right, top);
    if (rounded(CardShape::BottomRight))
        path.arcTo(right - d, bottom - d, d, d, 0, -90);
    else
        path.lineTo(right, bottom);
    if (rounded(CardShape::BottomLeft))
        path.arcTo(left, bottom - d, d, d, 270, -90);
    else
        path.lineTo(left, bottom);
    path.closeSubpath();
    return path;
}

void RoundedCardCell::resizeEvent(QResizeEvent* event)
{
    TableViewCell::resizeEvent(event);
    // The mask follows the bounds and replaces any earlier one; set before anything is drawn at the
    // new size, it cuts away the cell's views (the sample drawn over the card) as well.
    setMask(QRegion(outline(QRectF(rect())).toFillPolygon().toPolygon()));
}

void RoundedCardCell::paintEvent(QPaintEvent*)
{
    // The fill is drawn smooth inside the mask.
    const QPainterPath path = outline(QRectF(rect()));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, fillColor());
}
