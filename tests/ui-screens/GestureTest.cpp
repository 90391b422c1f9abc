/*
 * Feeds hand-made mouse events to a button that carries both a long press and a pan recognizer,
 * and checks which of them claims the press. Each test builds a `Key`, whose handlers log states
 * and positions, and then compares the logs. The two gestures exclude each other, and a press
 * claimed by either must not count as a click. Only the long press depends on time, so just the
 * tests about it wait.
 */
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include "Platform/UI/Button.h"
#include "Platform/UI/GestureRecognizer.h"
#include "TestWait.h"

using namespace kit;
using State = GestureRecognizer::State;

namespace {

// Delivers the event directly to `w`, before returning, so the logs can be checked right after the
// call. `at` is in the widget's own coordinates. `held` is the set of buttons down after the
// event, hence none for a release.
void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
void press(QWidget* w, QPoint at) { send(w, QEvent::MouseButtonPress, at, Qt::LeftButton); }
void move(QWidget* w, QPoint at) { send(w, QEvent::MouseMove, at, Qt::LeftButton); }
void release(QWidget* w, QPoint at) { send(w, QEvent::MouseButtonRelease, at, Qt::NoButton); }

// The button under test with its recognizers and logs. The handlers capture `this`, so the object
// must stay where it was built.
struct Key {
    QWidget window;
    Button* button;
    int clicks = 0;
    QList<State> longStates, panStates;
    QList<QPointF> translations;
    QList<QPointF> locations;
    LongPressGestureRecognizer* longPress;
    PanGestureRecognizer* pan;
    Key()
    {
        window.resize(300, 100);
        button = new Button(Button::Type::Custom, &window);
        button->setGeometry(10, 10, 40, 31);
        QObject::connect(button, &Button::clicked, [this] { ++clicks; });
        longPress = new LongPressGestureRecognizer(button, [this](GestureRecognizer* g) {
            longStates << g->state();
            locations << g->locationInView();
        });
        // Short, to keep the tests quick; the wait of 120 ms in the pan test is chosen to outlast
        // it.
        longPress->setMinimumPressDuration(50);
        pan = new PanGestureRecognizer(button, [this](GestureRecognizer* g) {
            panStates << g->state();
            translations << static_cast<PanGestureRecognizer*>(g)->translationInView();
        });
        window.show();
    }
};

} // namespace

TEST(Gestures, LongPressReportsBeganChangedEndedAndSwallowsTheClick)
{
    Key k;
    press(k.button, {20, 15});
    ASSERT_EVENTUALLY_EQ(k.longStates, QList<State>{State::Began});
    // x = 60 is outside the button, which is only 40 wide.
    move(k.button, {60, 15}); // after it began, moving far is a change, not a failure
    release(k.button, {60, 15});
    EXPECT_EQ(k.longStates, (QList<State>{State::Began, State::Changed, State::Ended}));
    EXPECT_EQ(k.locations[1], QPointF(60, 15));
    EXPECT_TRUE(k.panStates.isEmpty()); // the long press took the press
    EXPECT_EQ(k.clicks, 0);
    // After ending, the recognizer is back in its starting state, ready for another press.
    EXPECT_EQ(k.longPress->state(), State::Possible);
}

TEST(Gestures, PanReportsItsTranslationAndStopsTheLongPress)
{
    Key k;
    press(k.button, {20, 15});
    move(k.button, {25, 15});  // under the pan's distance: nothing yet
    move(k.button, {45, 15});  // began
    move(k.button, {80, 18});  // changed
    release(k.button, {80, 18});
    EXPECT_EQ(k.panStates, (QList<State>{State::Began, State::Changed, State::Ended}));
    // Translation counts from the press at (20, 15), not from the point where the pan began: 45 -
    // 20 = 25. The next is (80 - 20, 18 - 15) = (60, 3), so it is not a step from the previous
    // event either.
    EXPECT_EQ(k.translations[0], QPointF(25, 0));
    EXPECT_EQ(k.translations[1], QPointF(60, 3));
    QTest::qWait(120); // longer than the long press would need
    EXPECT_TRUE(k.longStates.isEmpty());
    EXPECT_EQ(k.clicks, 0);
}

TEST(Gestures, ShortTapStillClicks)
{
    Key k;
    press(k.button, {20, 15});
    release(k.button, {20, 15});
    EXPECT_EQ(k.clicks, 1);
    EXPECT_TRUE(k.longStates.isEmpty());
    EXPECT_TRUE(k.panStates.isEmpty());
}

// The 30-pixel move starts the pan, and hiding the button without a release must end it as
// Cancelled, not Ended.
TEST(Gestures, HidingTheViewCancels)
{
    Key k;
    press(k.button, {20, 15});
    move(k.button, {50, 15});
    k.button->hide();
    EXPECT_EQ(k.panStates, (QList<State>{State::Began, State::Cancelled}));
}
