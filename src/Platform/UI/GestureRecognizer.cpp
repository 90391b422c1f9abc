/*
 * Watches a view's mouse events through an event filter and turns them into gesture states that
 * are reported to an action. The base class tracks the left-button press and its global points,
 * and calls the pressed, moved and released hooks; subclasses decide there, or on a timer, when to
 * call setState with Began. From then on moves and the release are kept from the view, and finish
 * reports the end and resets the state for the next press. Recognisers on one view compete: the
 * first to begin stops those still undecided.
 */
#include "GestureRecognizer.h"
#include <QAbstractButton>
#include <QMouseEvent>
#include <QLineF>

namespace kit {

// The view becomes the parent, which both ties the lifetimes together and lets stopOthers find the
// recogniser among the view's direct children.
GestureRecognizer::GestureRecognizer(QWidget* view, Action action)
    : QObject(view), m_view(view), m_action(std::move(action))
{
    if (view)
        view->installEventFilter(this);
}

void GestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // A gesture that the action has heard begin must also be heard to end.
    if (!enabled && (m_state == State::Began || m_state == State::Changed))
        finish(State::Cancelled);
}

QPointF GestureRecognizer::locationInView(const QWidget* widget) const
{
    const QWidget* target = widget ? widget : m_view.data();
    // The mapping takes whole points, so the rounding is added back: 10.6 is mapped as 11 and then
    // corrected by -0.4.
    return target ? QPointF(target->mapFromGlobal(m_current.toPoint())) + (m_current - m_current.toPoint())
                  : m_current;
}

void GestureRecognizer::setState(State state)
{
    // Set before the action runs, so that the action reads the new state from the recogniser.
    m_state = state;
    if (state == State::Began) {
        stopOthers();
        // The press now belongs to the gesture: a button under it must not click.
        if (auto* button = qobject_cast<QAbstractButton*>(m_view.data()))
            button->setDown(false);
    }
    if (state != State::Possible && state != State::Failed && m_action)
        m_action(this);
}

void GestureRecognizer::finish(State state)
{
    // A press that never became a gesture ends without a call to the action.
    const bool recognised = m_state == State::Began || m_state == State::Changed;
    m_tracking = false;
    if (recognised)
        setState(state);
    m_state = State::Possible;
}

void GestureRecognizer::stopOthers()
{
    if (!m_view)
        return;
    for (GestureRecognizer* other : m_view->findChildren<GestureRecognizer*>(Qt::FindDirectChildrenOnly)) {
        // A recogniser whose own gesture has begun is left alone.
        if (other != this && other->m_tracking && other->m_state == State::Possible) {
            other->m_tracking = false;
            // Written directly instead of through setState, so the action is not called. With
            // tracking off, the rest of this press is ignored.
            other->m_state = State::Failed;
            other->released(); // lets it drop its timers
            other->m_state = State::Possible;
        }
    }
}

bool GestureRecognizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view.data() || !m_enabled)
        return QObject::eventFilter(watched, event);
    // Read before the hooks run, because finish resets the state and the release case still needs
    // the answer.
    const bool recognised = m_state == State::Began || m_state == State::Changed;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_tracking = true;
        m_state = State::Possible;
        m_start = m_current = mouse->globalPosition();
        pressed();
        // The press itself goes on to the view, since it is not yet known whether it becomes a
        // gesture.
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_tracking)
            break;
        m_current = mouse->globalPosition();
        moved();
        // The second test also swallows the very move that made the gesture begin.
        return recognised || m_state == State::Began;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_tracking || mouse->button() != Qt::LeftButton)
            break;
        m_current = mouse->globalPosition();
        released();
        finish(State::Ended);
        // An unrecognised release reaches the view, so an ordinary click still works.
        return recognised;
    }
    case QEvent::Hide:
    case QEvent::UngrabMouse:
        if (m_tracking) {
            // The hook runs first so that a pending long-press timer is stopped before the state
            // is reset.
            released();
            finish(State::Cancelled);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

LongPressGestureRecognizer::LongPressGestureRecognizer(QWidget* view, Action action)
    : GestureRecognizer(view, std::move(action))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(500);
    // The timer begins the gesture without any mouse event, so a press held perfectly still is
    // recognised too.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (isTracking() && state() == State::Possible)
            setState(State::Began);
    });
}

void LongPressGestureRecognizer::pressed()
{
    m_timer.start();
}

void LongPressGestureRecognizer::moved()
{
    if (state() == State::Possible) {
        // Measured in a straight line from the press: a move of (6, 8) is 10 and still allowed by
        // default. Coming back does not restart the timer.
        if (QLineF(startPoint(), currentPoint()).length() > m_allowable)
            m_timer.stop(); // moved too far: this press is no long press
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void LongPressGestureRecognizer::released()
{
    m_timer.stop();
}

PanGestureRecognizer::PanGestureRecognizer(QWidget* view, Action action) : GestureRecognizer(view, std::move(action)) {}

QPointF PanGestureRecognizer::translationInView(const QWidget*) const
{
    // Views are not scaled or rotated, so a distance is the same in every view.
    return currentPoint() - m_origin;
}

void PanGestureRecognizer::pressed()
{
    m_origin = startPoint();
}

void PanGestureRecognizer::moved()
{
    if (state() == State::Possible) {
        // The translation is not reset here, so at Began it already holds the distance that
        // crossed the threshold, such as (6, 8) for the default of 10.
        if (QLineF(startPoint(), currentPoint()).length() >= m_minimum)
            setState(State::Began);
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

} // namespace kit
