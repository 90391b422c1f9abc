/*
 * Paints a rounded, optionally bordered background from stored properties; each setter schedules a
 * repaint.
 */
#include "Platform/UI/RoundedView.h"
#include <QPainter>
#include <QPainterPath>

namespace kit {

RoundedView::RoundedView(QWidget* parent) : QWidget(parent) {}

void RoundedView::setBackgroundColor(const Color& color)
{
    m_backgroundColor = color;
    update();
}

void RoundedView::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void RoundedView::setBorder(qreal width, const Color& color)
{
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

void RoundedView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so half of it would fall outside the widget. With a border
    // of 4 the path moves in by 2 and the stroke's outer edge meets the bounds.
    const qreal inset = m_borderWidth / 2;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_cornerRadius, m_cornerRadius);
    painter.fillPath(shape, m_backgroundColor.toQColor());
    // Painted before the border so that the border stays on top.
    paintOverlay(painter, shape);
    if (m_borderWidth > 0)
        painter.strokePath(shape, QPen(m_borderColor.toQColor(), m_borderWidth));
}

} // namespace kit
