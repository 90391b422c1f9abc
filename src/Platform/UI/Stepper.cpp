/*
 * Holds a number between two limits and lets two auto-repeating buttons move it by a fixed step.
 * Changes to the value or the limits end in setValue(), which clamps the number and updates which
 * buttons are enabled.
 */
#include "Stepper.h"
#include <QToolButton>
#include <algorithm>

namespace kit {

Stepper::Stepper(QWidget* parent) : QWidget(parent), m_minus(new QToolButton(this)), m_plus(new QToolButton(this))
{
    m_minus->setText(QStringLiteral("−"));
    m_plus->setText(QStringLiteral("+"));
    for (QToolButton* b : {m_minus, m_plus}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
    }
    connect(m_minus, &QToolButton::clicked, this, [this] { step(-m_step); });
    connect(m_plus, &QToolButton::clicked, this, [this] { step(m_step); });
    resize(sizeHint());
    refresh();
}

void Stepper::setMinimumValue(double value)
{
    m_minimum = value;
    // std::clamp needs minimum <= maximum, so the other limit is pushed along. With a range of 0
    // to 100, a new minimum of 120 makes the maximum and the value 120 too.
    m_maximum = std::max(m_maximum, m_minimum);
    setValue(m_value);
}

void Stepper::setMaximumValue(double value)
{
    m_maximum = value;
    m_minimum = std::min(m_minimum, m_maximum);
    setValue(m_value);
}

void Stepper::setStepValue(double value)
{
    if (value > 0)
        m_step = value;
}

void Stepper::setValue(double value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    refresh();
}

void Stepper::step(double by)
{
    const double before = m_value;
    setValue(m_value + by);
    // Compared after clamping: from 99.5 a step of 1 stops at a maximum of 100 and still emits,
    // while a step at the limit does not.
    if (m_value != before)
        emit valueChanged();
}

void Stepper::refresh()
{
    m_minus->setEnabled(m_value > m_minimum);
    m_plus->setEnabled(m_value < m_maximum);
}

void Stepper::resizeEvent(QResizeEvent*)
{
    const int half = width() / 2;
    m_minus->setGeometry(0, 0, half, height());
    // The plus button takes the odd pixel: a width of 95 splits into 47 and 48.
    m_plus->setGeometry(half, 0, width() - half, height());
}

} // namespace kit
