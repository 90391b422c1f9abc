/*
 * Checks that focusing a field with an accessory view shows that view as the keyboard and
 * announces it, and that losing focus does the reverse. A `Listener` records the notifications in
 * order, and the tests wait for its count to grow before reading the newest entry. The last test
 * exercises a notification centre of its own, apart from the shared one.
 */
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "TestWait.h"

using namespace kit;

namespace {

struct Heard {
    QString name;
    QRect frame;
};

// Registers itself as the observer for both notifications and keeps each one's name and frame.
struct Listener : QObject {
    QList<Heard> heard;
    Listener()
    {
        for (const QString& name : {Keyboard::willShowNotification, Keyboard::willHideNotification}) {
            NotificationCenter::defaultCenter().addObserver(this, name, [this](const Notification& n) {
                heard.append({n.name, n.userInfo.value(Keyboard::frameEndUserInfoKey).toRect()});
            });
        }
    }
};

} // namespace

TEST(Keyboard, FieldWithAnAccessoryShowsAndHidesTheKeyboard)
{
    Window window;
    window.resize(800, 600);
    auto* field = new TextField(&window);
    field->setGeometry(10, 10, 200, 30);
    auto* plain = new QLineEdit(&window); // no accessory: no keyboard
    plain->setGeometry(10, 50, 200, 30);
    auto* keyBar = new QWidget;
    keyBar->resize(800, 36);
    field->setInputAccessoryView(keyBar);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus is put on the plain field before the listener exists, so the first thing recorded
    // comes from the field with the accessory.
    plain->setFocus();
    Listener listener;

    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_EVENTUALLY_EQ(listener.heard.size(), 1);
    EXPECT_EQ(listener.heard[0].name, Keyboard::willShowNotification);
    // The bar sits along the bottom edge: 600 - 36 = 564. After the resize to 640 by 480 the same
    // rule gives 480 - 36 = 444 and the new width.
    EXPECT_EQ(listener.heard[0].frame, QRect(0, 564, 800, 36));
    EXPECT_TRUE(keyBar->isVisible());
    EXPECT_EQ(keyBar->geometry(), QRect(0, 564, 800, 36));
    EXPECT_TRUE(Keyboard::isShown());

    plain->setFocus();
    ASSERT_EVENTUALLY_EQ(listener.heard.size(), 2);
    EXPECT_EQ(listener.heard[1].name, Keyboard::willHideNotification);
    // The hide notification carries the same frame as the show notification.
    EXPECT_EQ(listener.heard[1].frame, QRect(0, 564, 800, 36));
    EXPECT_FALSE(keyBar->isVisible());
    EXPECT_FALSE(Keyboard::isShown());

    // The accessory follows the window's size while it is shown.
    field->becomeFirstResponder();
    ASSERT_EVENTUALLY_EQ(listener.heard.size(), 3);
    window.resize(640, 480);
    ASSERT_EVENTUALLY_EQ(keyBar->geometry(), QRect(0, 444, 640, 36));
    field->resignFirstResponder();
    ASSERT_EVENTUALLY_EQ(listener.heard.size(), 4);
    delete keyBar;
}

// The field was never shown, so it must refuse and report that by returning false.
TEST(Keyboard, FieldNotOnDisplayCannotTakeTheKeyboard)
{
    TextField field;
    EXPECT_FALSE(field.becomeFirstResponder());
    EXPECT_FALSE(field.isFirstResponder());
}

TEST(NotificationCenterTest, ObserversHearTheirNamesUntilRemovedOrDestroyed)
{
    NotificationCenter center;
    QStringList heard;
    auto* a = new QObject;
    QObject b;
    center.addObserver(a, "x", [&](const Notification& n) { heard << "a:" + n.userInfo.value("v").toString(); });
    center.addObserver(&b, "x", [&](const Notification&) {
        heard << "b";
        // Takes away all of b's registrations, including the one for "y" added below.
        center.removeObserver(&b); // removing itself during a post is fine
    });
    center.addObserver(&b, "y", [&](const Notification&) { heard << "b:y"; });
    center.post("x", nullptr, {{"v", "1"}});
    // Nobody hears this: b was the only observer of "y" and left during the first post. The last
    // post is silent too, as `a` has been deleted, so only "a:1" and "b" remain.
    center.post("y");
    delete a;
    center.post("x", nullptr, {{"v", "2"}});
    EXPECT_EQ(heard, (QStringList{"a:1", "b"}));
}
