/*
 * Draws an on/off switch over Qt's checkable button, which keeps the state and handles the clicks.
 */
#include "Switch.h"
#include <QPainter>

namespace kit {

Switch::Switch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
    // clicked() is not emitted by setChecked(), so setOn() changes the state without emitting
    // valueChanged().
    connect(this, &QAbstractButton::clicked, this, &Switch::valueChanged);
}

void Switch::setOn(bool on)
{
    setChecked(on);
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The track keeps its size of 51 by 31 and is centred in whatever size the widget has.
    const QRectF track = QRectF(QPointF(), QSizeF(51, 31)).translated((width() - 51) / 2.0, (height() - 31) / 2.0);
    const qreal r = track.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(isOn() ? QColor(52, 199, 89) : QColor(229, 229, 234));
    if (!isEnabled())
        p.setOpacity(0.5);
    p.drawRoundedRect(track, r, r);
    const qreal knob = track.height() - 4;
    // The knob is 27 across with a gap of 2 around it: in a track starting at 0, x is 2 when off
    // and 51 - 2 - 27 = 22 when on.
    const qreal x = isOn() ? track.right() - 2 - knob : track.left() + 2;
    p.setBrush(Qt::white);
    p.setPen(QColor(0, 0, 0, 40));
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

} // namespace kit
