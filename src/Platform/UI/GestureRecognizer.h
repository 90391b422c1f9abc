#pragma once
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kit {

// Recognises a gesture in the mouse events of a view (touches reach it as the mouse events Qt makes
// of them) and reports it to its action as it goes: Began, Changed (any number of times), then Ended
// or Cancelled (the view was hidden or lost the mouse). Once a gesture has begun, the view gets no
// more of that press (a button under it does not click), and the other recognisers of the view
// stop recognising it. The recogniser belongs to its view.
class GestureRecognizer : public QObject {
    Q_OBJECT
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Action = std::function<void(GestureRecognizer*)>;

    GestureRecognizer(QWidget* view, Action action);

    QWidget* view() const { return m_view; }
    State state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // The current point of the gesture in `widget`'s coordinates (the recogniser's view when none).
    QPointF locationInView(const QWidget* widget = nullptr) const;

protected:
    virtual void pressed() {}
    virtual void moved() {}
    virtual void released() {}
    // Moves to `state` and, for a state the action hears of, calls the action.
    void setState(State state);
    bool isTracking() const { return m_tracking; }
    QPointF startPoint() const { return m_start; }   // global
    QPointF currentPoint() const { return m_current; } // global
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish(State state);
    void stopOthers();

    QPointer<QWidget> m_view;
    Action m_action;
    State m_state = State::Possible;
    bool m_enabled = true;
    bool m_tracking = false;
    QPointF m_start;
    QPointF m_current;
};

// Begins when the press has been held for minimumPressDuration without moving further than
// allowableMovement; then each move is a change and the release ends it.
class LongPressGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    LongPressGestureRecognizer(QWidget* view, Action action);

    int minimumPressDuration() const { return m_timer.interval(); } // milliseconds, 500 by default
    void setMinimumPressDuration(int milliseconds) { m_timer.setInterval(milliseconds); }
    qreal allowableMovement() const { return m_allowable; } // points, 10 by default
    void setAllowableMovement(qreal points) { m_allowable = points; }

protected:
    void pressed() override;
    void moved() override;
    void released() override;

private:
    QTimer m_timer;
    qreal m_allowable = 10;
};

// Begins when the press has moved minimumDistance points; each further move is a change and the
// release ends it. The translation is the distance moved since the press.
class PanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    PanGestureRecognizer(QWidget* view, Action action);

    QPointF translationInView(const QWidget* widget = nullptr) const;
    qreal minimumDistance() const { return m_minimum; }
    void setMinimumDistance(qreal points) { m_minimum = points; }

protected:
    void pressed() override;
    void moved() override;

private:
    QPointF m_origin; // global point that translation is measured from
    qreal m_minimum = 10;
};

} // namespace kit
