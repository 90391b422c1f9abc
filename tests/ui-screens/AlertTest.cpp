/*
 * Drives alerts and action sheets with simulated keys and clicks, and checks which action's
 * handler runs and where the buttons are placed. Each test presents an AlertController from the
 * root of a fresh window, waits until it is on display and then acts on it. The handlers write
 * into local variables of the test, which are read only after a wait, since an answer may arrive
 * some time after the click.
 */
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include "Platform/UI/AlertController.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "Recording.h"
#include "TestWait.h"

using namespace kit;

namespace {

// Filled in by the action handlers. `done` is set last, and the test waits for it before it reads
// the two strings.
struct Outcome {
    QString chosen;
    QString typed;
    bool done = false;
};

// Finds a button by its exact title anywhere below `root`, or returns null if there is none.
// Callers check for null before they click.
QPushButton* buttonTitled(QWidget* root, const QString& title)
{
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        if (b->text() == title)
            return b;
    }
    return nullptr;
}

// A window on display with an empty root controller to present from. The height is fixed at 600,
// which the position checks build on.
struct Shown {
    Window window;
    Shown(int width = 900)
    {
        window.setRootViewController(new ViewController);
        window.resize(width, 600);
        window.show();
        // Keyboard focus needs an active window, so exposure alone would not be enough for the
        // text field test.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

// One way of answering the alert. `name` becomes the suffix of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct AlertCase {
    const char* name;
    const char* typing;   // typed into the field
    const char* clicked;  // button clicked, or "" to press Return in the field
    const char* chosen;   // the action whose handler runs
};

class AlertAnswers : public ::testing::TestWithParam<AlertCase> {};

TEST_P(AlertAnswers, ReturnWhatTheUserTypedAndChose)
{
    const AlertCase c = GetParam();
    Shown s;
    Outcome outcome;
    auto* alert = new AlertController("Tip", "Folder name", AlertController::Style::Alert);
    alert->addTextField([](TextField* field) { field->setPlaceholder("name"); });
    // Shared by both actions, so the title shows which one ran. It reads the field through
    // `alert`, so the alert must still exist when a handler runs, even though it is no longer
    // presented by then.
    auto record = [&outcome, alert](const AlertAction& action) {
        outcome.chosen = action.title();
        outcome.typed = alert->textFields().first()->text();
        outcome.done = true;
    };
    alert->addAction(AlertAction("OK", AlertAction::Style::Default, record));
    alert->addAction(AlertAction("Cancel", AlertAction::Style::Cancel, record));
    s.window.rootViewController()->present(alert, true);
    TextField* field = alert->textFields().first();
    ASSERT_EVENTUALLY(field->hasFocus()); // the first field takes the keyboard when the alert appears
    EXPECT_EQ(field->placeholder(), "name");

    // Typed one character at a time, as a keyboard does (also those QTest has no key for).
    for (QChar ch : QString::fromUtf8(c.typing))
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    // An empty string means that no button is clicked: Return in the field has to choose OK by
    // itself.
    if (*c.clicked) {
        QPushButton* button = buttonTitled(alert->view(), c.clicked);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        QTest::keyClick(field, Qt::Key_Return);
    }
    ASSERT_EVENTUALLY(outcome.done);
    EXPECT_EQ(outcome.chosen, c.chosen);
    EXPECT_EQ(outcome.typed, QString::fromUtf8(c.typing));
    // The handler ran after the alert had gone.
    EXPECT_EQ(s.window.rootViewController()->presentedViewController(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlertAnswers,
    ::testing::Values(AlertCase{"OkButton", "scripts", "OK", "OK"},
                      AlertCase{"CancelButton", "scripts", "Cancel", "Cancel"},
                      AlertCase{"ReturnKeyChoosesOk", "new folder", "", "OK"},
                      AlertCase{"Unicode", "数据 ✓", "OK", "OK"}),
    [](const auto& info) { return std::string(info.param.name); });

// OK is added first and keeps index 0, yet Cancel must stand to its left: the index follows the
// order of adding, the position follows the style.
TEST(Alert, TwoButtonsSitSideBySideWithCancelFirst)
{
    Shown s;
    auto* alert = new AlertController("Tip", "Delete?", AlertController::Style::Alert);
    alert->addAction(AlertAction("OK", AlertAction::Style::Default));
    alert->addAction(AlertAction("Cancel", AlertAction::Style::Cancel));
    s.window.rootViewController()->present(alert, false);
    QPushButton* ok = alert->buttonForAction(0);
    QPushButton* cancel = alert->buttonForAction(1);
    ASSERT_EVENTUALLY(ok->isVisible());
    EXPECT_EQ(ok->y(), cancel->y());
    EXPECT_LT(cancel->x(), ok->x());
    // The card is large enough for what it holds, in the middle of the window.
    for (QPushButton* b : {ok, cancel})
        EXPECT_TRUE(alert->view()->rect().contains(b->geometry())) << b->text().toStdString();
    // Centres are compared with a tolerance of 2 pixels because integer halves round: a view 301
    // wide and one 300 wide have centres that cannot match exactly.
    const QPoint centre = alert->view()->mapTo(&s.window, alert->view()->rect().center());
    EXPECT_LE(std::abs(centre.x() - s.window.width() / 2), 2);
    EXPECT_LE(std::abs(centre.y() - s.window.height() / 2), 2);
}

// The width of 400 gives the narrow layout, in which the sheet sits at the bottom edge. Every
// handler appends to one list, so an extra call would show up as well as a wrong one.
TEST(Alert, ActionSheetListsItsActionsAndAClickOutsideCancels)
{
    Shown s(400);
    QStringList chosen;
    auto* sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
    for (const char* title : {"New folder", "New file", "iCloud"})
        sheet->addAction(AlertAction(title, AlertAction::Style::Default, [&](const AlertAction& a) { chosen << a.title(); }));
    sheet->addAction(AlertAction("Cancel", AlertAction::Style::Cancel, [&](const AlertAction& a) { chosen << a.title(); }));
    s.window.rootViewController()->present(sheet, true);
    ASSERT_EVENTUALLY(sheet->view()->isVisible());
    // In a column, in the order added, cancel last; the sheet sits at the bottom of a narrow window.
    for (int i = 0; i + 1 < 4; ++i)
        EXPECT_LT(sheet->buttonForAction(i)->y(), sheet->buttonForAction(i + 1)->y());
    const QPoint bottom = sheet->view()->mapTo(&s.window, QPoint(0, sheet->view()->height()));
    // With a height of 600, the sheet's lower edge must lie below y = 580.
    EXPECT_GT(bottom.y(), s.window.height() - 20);

    // Halfway across and 20 pixels from the top, well away from a sheet at the bottom.
    clickWindowAt(s.window, QPoint(200, 20));
    // Exactly one entry: the click outside runs the Cancel handler once and no other.
    ASSERT_EVENTUALLY_EQ(chosen, QStringList{"Cancel"});
}
