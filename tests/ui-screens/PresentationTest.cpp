/*
 * Drives modal presentation in a real, exposed window: full-screen screens, popovers, alerts,
 * action sheets and share sheets. Each test builds a Fixture, whose log gathers the life-cycle
 * calls of the recording screens, and presents from its root screen. Transitions end
 * asynchronously, so the tests wait on a completion flag, a log entry or a window before they
 * check the outcome. A QPointer that turns null shows that a dismissed screen was really deleted
 * and not just hidden. Two parameterised suites repeat the same steps over window widths and kinds
 * of dialog.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PresentationController.h"
#include "Platform/UI/ShareSheet.h"
#include "Platform/UI/Window.h"
#include "Recording.h"
#include "TestWait.h"

using namespace kit;

namespace {

// Refuses to let a popover adapt to a narrow window. It must outlive the presentation that asks
// it, so the test keeps it on its own stack.
class KeepPopover : public PopoverPresentationControllerDelegate {
public:
    ModalPresentationStyle adaptivePresentationStyle(PopoverPresentationController*) override
    {
        // Counted so that a test can tell one question from none or several.
        ++asked;
        // None means no other style takes over, so the popover stays a popover even in a 400 wide
        // window.
        return ModalPresentationStyle::None;
    }
    int asked = 0;
};

// A window on screen with a navigation controller and `root` at its top, ready to present from.
// The log starts empty for the test, since the constructor drops what root's own appearance wrote.
struct Fixture {
    Window window;
    QStringList log;
    RecordingController* root;
    NavigationController* nav;
    BarButtonItem* anchor;

    // Only the width varies, because it decides between compact and regular presentation; the
    // height is fixed at 700.
    explicit Fixture(int width)
    {
        root = new RecordingController("root", &log);
        anchor = new BarButtonItem("Tools", BarButtonItem::Style::Plain);
        // The anchor needs a place in root's bar to get a view on screen, which popovers point at
        // and the placement check measures.
        root->navigationItem()->setRightBarButtonItem(anchor);
        nav = new NavigationController(root);
        window.setRootViewController(nav);
        window.resize(width, 700);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Root's appearance has to be over before the log is cleared, or its late entries would
        // mix with those a test expects.
        EXPECT_EVENTUALLY(entriesOf(log, "root").contains("didAppear"));
        log.clear();
    }

    // Gives `screen` the popover style, pointing at the Tools button.
    void anchorAsPopover(ViewController* screen)
    {
        screen->setModalPresentationStyle(ModalPresentationStyle::Popover);
        screen->popoverPresentationController()->setBarButtonItem(anchor);
    }
};

} // namespace

// Follows a full-screen screen through both transitions, with the state at dismissal sampled
// inside the completion itself.
TEST(Presentation, DismissalCompletionRunsAfterTheScreenIsGone)
{
    Fixture f(900);
    QPointer<RecordingController> shown = new RecordingController("shown", &f.log);
    bool presented = false;
    f.root->present(shown, true, [&] { presented = true; });
    EXPECT_FALSE(presented); // completions wait for the transition
    ASSERT_EVENTUALLY(presented);
    EXPECT_TRUE(entriesOf(f.log, "shown").contains("didAppear"));
    EXPECT_EQ(shown->presentingViewController(), f.root);
    EXPECT_EQ(f.root->presentedViewController(), shown.data());
    EXPECT_EQ(shown->view()->geometry(), f.window.rect()); // full screen
    // A full-screen screen takes its presenter off display.
    EXPECT_EQ(entriesOf(f.log, "root"), (QStringList{"willDisappear", "didDisappear"}));
    // No window means the presenter's view was taken out of the window, not merely covered.
    EXPECT_EQ(f.root->window(), nullptr);

    f.log.clear();
    bool dismissed = false;
    // These flags are filled in the completion because the screen is deleted soon after; a check
    // made after the wait could come too late to read it.
    bool goneAtCompletion = false;
    bool disappearedAtCompletion = false;
    shown->dismiss(true, [&] {
        dismissed = true;
        // The QPointer is tested first, so a screen deleted too early gives false here and not a
        // crash. viewIfLoaded reads the view without loading one.
        goneAtCompletion = shown && shown->window() == nullptr && !shown->viewIfLoaded()->isVisible();
        disappearedAtCompletion = entriesOf(f.log, "shown").contains("didDisappear");
    });
    ASSERT_EVENTUALLY(dismissed);
    EXPECT_TRUE(goneAtCompletion);
    EXPECT_TRUE(disappearedAtCompletion);
    EXPECT_EQ(f.root->presentedViewController(), nullptr);
    // Layout passes may repeat, so they are folded; the order of the calls is still exact.
    EXPECT_EQ(folded(entriesOf(f.log, "root")), (QStringList{"willAppear", "willLayout", "didLayout", "didAppear"}));
    ASSERT_EVENTUALLY(shown.isNull()); // the presenter adopted it and lets it go afterwards
}

// A screen inside a navigation controller can dismiss it: the call on `inner` takes the whole
// container away, although `inner` was never presented itself.
TEST(Presentation, DismissFromAScreenInsideThePresentedContainer)
{
    Fixture f(900);
    auto* inner = new RecordingController("inner", &f.log);
    QPointer<NavigationController> container = new NavigationController(inner);
    container->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    f.root->present(container, false);
    ASSERT_EVENTUALLY(entriesOf(f.log, "inner").contains("didAppear"));
    // The presenter is found through the container, the one that was handed to present().
    EXPECT_EQ(inner->presentingViewController(), f.root);
    bool done = false;
    inner->dismiss(true, [&] { done = true; });
    ASSERT_EVENTUALLY(done);
    ASSERT_EVENTUALLY(container.isNull());
}

// One row of the adaptation table: the window's width, whether KeepPopover is installed, and
// whether a popover or a full-screen screen should result.
struct PopoverCase {
    const char* name;
    int windowWidth;
    bool delegateKeepsIt;
    bool expectPopover;
};

class PopoverAdaptation : public ::testing::TestWithParam<PopoverCase> {};

// Presents the same anchored container for each row and tells the outcome by geometry: a popover
// is smaller than the window in both directions, an adapted one fills it exactly.
TEST_P(PopoverAdaptation, ShowsAsItsDelegateAndTheWindowSay)
{
    const PopoverCase c = GetParam();
    Fixture f(c.windowWidth);
    KeepPopover keep;
    auto* menu = new RecordingController("menu", &f.log);
    auto* container = new NavigationController(menu);
    f.anchorAsPopover(container);
    if (c.delegateKeepsIt)
        container->popoverPresentationController()->setDelegate(&keep);
    bool presented = false;
    f.root->present(container, true, [&] { presented = true; });
    ASSERT_EVENTUALLY(presented);

    // Both rectangles are mapped to window coordinates, as the views have different parents and
    // could not be compared otherwise.
    const QRect shownAt(container->view()->mapTo(&f.window, QPoint()), container->view()->size());
    if (c.expectPopover) {
        EXPECT_LT(shownAt.width(), f.window.width());
        EXPECT_LT(shownAt.height(), f.window.height());
        // It hangs below its anchor, and the screen under it stays on display.
        const QRect anchorAt(f.anchor->view()->mapTo(&f.window, QPoint()), f.anchor->view()->size());
        EXPECT_GT(shownAt.top(), anchorAt.bottom());
        EXPECT_EQ(f.root->window(), &f.window);
        EXPECT_FALSE(entriesOf(f.log, "root").contains("willDisappear"));
    } else {
        EXPECT_EQ(shownAt, f.window.rect());
    }
    // The count is held to one only for a window below compactWidth; wider ones are held to no
    // count.
    if (c.delegateKeepsIt && c.windowWidth < Window::compactWidth)
        EXPECT_EQ(keep.asked, 1);
}

// At 400 wide the delegate alone decides: popover with it, full screen without. At 900 the popover
// stays either way. The names become part of the test names, so they may hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopoverAdaptation,
    ::testing::Values(PopoverCase{"CompactWithNone", 400, true, true},
                      PopoverCase{"CompactWithoutDelegate", 400, false, false},
                      PopoverCase{"RegularWithoutDelegate", 900, false, true},
                      PopoverCase{"RegularWithNone", 900, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Presentation, ClickOutsideAPopoverDismissesIt)
{
    Fixture f(900);
    QPointer<ViewController> menu = new ViewController;
    f.anchorAsPopover(menu);
    f.root->present(menu, false);
    ASSERT_EVENTUALLY(menu->window() != nullptr);
    // The point is near the lower left corner of the 900 by 700 window, far from the popover,
    // which hangs below the button at the right of the bar.
    clickWindowAt(f.window, QPoint(20, 650));
    ASSERT_EVENTUALLY(menu.isNull());
    EXPECT_EQ(f.root->presentedViewController(), nullptr);
}

// The second call comes while root already presents `first`, so it goes to the top of the chain:
// root, then first, then second.
TEST(Presentation, PresentingTwiceStacksOnTheTopScreen)
{
    Fixture f(900);
    auto* first = new ViewController;
    auto* second = new ViewController;
    f.root->present(first, false);
    f.root->present(second, false);
    EXPECT_EQ(first->presentedViewController(), second);
    bool done = false;
    f.root->dismiss(false, [&] { done = true; }); // takes both away
    ASSERT_EVENTUALLY(done);
    EXPECT_EQ(f.root->presentedViewController(), nullptr);
    EXPECT_EQ(f.root->window(), &f.window);
}

// Dismissing a screen removes just that link of the chain. The alert goes, while the popover below
// it stays on screen and presented by root.
TEST(Presentation, AlertFromAPopoverLeavesThePopoverWhenItCloses)
{
    Fixture f(900);
    auto* list = new ViewController;
    auto* container = new NavigationController(list);
    f.anchorAsPopover(container);
    f.root->present(container, false);
    ASSERT_EVENTUALLY(list->window() != nullptr);

    auto* alert = new ViewController;
    bool closed = false;
    list->present(alert, false);
    EXPECT_EQ(alert->presentingViewController(), list);
    alert->dismiss(false, [&] { closed = true; });
    ASSERT_EVENTUALLY(closed);
    EXPECT_EQ(list->window(), &f.window);
    EXPECT_EQ(f.root->presentedViewController(), container);
}

TEST(Presentation, EscapeClosesAPopover)
{
    Fixture f(900);
    QPointer<ViewController> menu = new ViewController;
    f.anchorAsPopover(menu);
    f.root->present(menu, false);
    ASSERT_EVENTUALLY(menu->window() != nullptr);
    // The key goes straight to the popover's own view; the EscapeCloses suite covers keys that
    // arrive elsewhere.
    QTest::keyClick(menu->view(), Qt::Key_Escape);
    ASSERT_EVENTUALLY(menu.isNull());
}

// Escape closes a dialog however the keyboard got there: the user was typing in the screen below.
struct EscapeCase {
    const char* name;
    int windowWidth;
    // Makes the dialog; `cancelled` is set when its cancel action runs.
    std::function<ViewController*(Fixture&, bool& cancelled)> make;
    // False for dialogs that have no cancel action, where closing is all that is checked.
    bool cancels; // a cancel action is expected to run
};

class EscapeCloses : public ::testing::TestWithParam<EscapeCase> {};

// Gives a line edit in the root screen the focus, opens the dialog, then sends Escape to whichever
// widget holds the focus at that moment.
TEST_P(EscapeCloses, TheDialogOnTop)
{
    const EscapeCase c = GetParam();
    Fixture f(c.windowWidth);
    auto* typing = new QLineEdit(f.root->view());
    typing->show();
    // Qt reports a focus widget only for an active window, so activation has to come before
    // setFocus and the wait after it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    typing->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == typing; }));

    bool cancelled = false;
    // The dialog's cancel handler keeps a reference to `cancelled`, so that variable has to live
    // until the dialog is gone.
    QPointer<ViewController> dialog = c.make(f, cancelled);
    bool shown = false;
    f.root->present(dialog, true, [&] { shown = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }));
    // Nothing is assumed about whether the dialog took the focus; with no focus widget at all the
    // window gets the key.
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : &f.window;
    QTest::keyClick(keys, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); })) << "closed and gone";
    EXPECT_EQ(f.root->presentedViewController(), nullptr);
    EXPECT_EQ(cancelled, c.cancels);
}

INSTANTIATE_TEST_SUITE_P(Presentation, EscapeCloses, ::testing::Values(
    EscapeCase{"Popover", 900, [](Fixture& f, bool&) -> ViewController* {
        auto* menu = new NavigationController(new ViewController);
        f.anchorAsPopover(menu);
        return menu;
    }, false},
    EscapeCase{"Alert", 900, [](Fixture&, bool& cancelled) -> ViewController* {
        auto* alert = new AlertController("Tip", "Delete?", AlertController::Style::Alert);
        alert->addAction(AlertAction("OK", AlertAction::Style::Default));
        // Capturing the reference parameter by reference binds to the test's own variable, so the
        // handler stays valid after this factory returns.
        alert->addAction(AlertAction("Cancel", AlertAction::Style::Cancel, [&cancelled](const AlertAction&) { cancelled = true; }));
        return alert;
    }, true},
    EscapeCase{"ActionSheet", 400, [](Fixture&, bool& cancelled) -> ViewController* {
        auto* sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
        sheet->addAction(AlertAction("New file", AlertAction::Style::Default));
        sheet->addAction(AlertAction("Cancel", AlertAction::Style::Cancel, [&cancelled](const AlertAction&) { cancelled = true; }));
        return sheet;
    }, true},
    EscapeCase{"ShareSheetPopover", 900, [](Fixture& f, bool&) -> ViewController* {
        auto* sheet = new ShareSheet({QUrl::fromLocalFile("/tmp/shared.py")});
        f.anchorAsPopover(sheet);
        return sheet;
    }, false},
    EscapeCase{"ShareSheetFullScreen", 400, [](Fixture& f, bool&) -> ViewController* {
        auto* sheet = new ShareSheet({QUrl::fromLocalFile("/tmp/shared.py")});
        // Popover style is asked for here too, but at 400 wide with no delegate it adapts to full
        // screen, and Escape must still close it.
        f.anchorAsPopover(sheet);
        return sheet;
    }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Hiding the window counts as disappearing for the screen on display, and showing it again as
// appearing. The covered root gets neither call.
TEST(Presentation, ScreensOnDisplayDisappearWithTheWindow)
{
    Fixture f(900);
    auto* shown = new RecordingController("shown", &f.log);
    f.root->present(shown, false);
    ASSERT_EVENTUALLY(entriesOf(f.log, "shown").contains("didAppear"));
    // Clearing after `shown` has appeared also drops root's own disappearance, so any root entry
    // found later comes from hiding or showing the window.
    f.log.clear();
    f.window.hide();
    // Checked without a wait: both calls must have been made by the time hide() returns.
    EXPECT_EQ(entriesOf(f.log, "shown"), (QStringList{"willDisappear", "didDisappear"}));
    EXPECT_TRUE(entriesOf(f.log, "root").isEmpty()); // covered already
    f.window.show();
    ASSERT_EVENTUALLY(entriesOf(f.log, "shown").contains("didAppear"));
    EXPECT_TRUE(entriesOf(f.log, "root").isEmpty());
}
