/*
 * Checks the console as a screen: its bar buttons, title and theme, and the way from the pane
 * below a code view to a maximised copy and back. The first tests put a console up through
 * ShownConsole; the last one goes through PyCodeView, which owns the route between pane and copy,
 * and clicks the real bar buttons. Appearing and dismissing take time, so the tests poll for those
 * states before they check what follows. The theme is a process-wide setting.
 */
#include "ConsoleHarness.h"
#include "Doc/CodeUtils.h"
#include "Doc/PyCodeView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationItem.h"
#include "Set/PyNavThemeView.h"
#include "Util/ThemeUtil.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QColor backgroundOf(PyConsoleView* console)
{
    return console->view()->palette().color(QPalette::Window);
}

// Does more than read: it stores the index as the current theme and leaves it stored, so the
// caller has to remove the "theme" key afterwards.
QColor themeBackground(int index)
{
    kit::UserDefaults::standard().setInteger(index, "theme");
    return ThemeUtil::Theme()->sourceCodeTheme()->backgroundColor().toQColor();
}

TEST(ConsoleScreen, PaneHasMaximiseAndCloseButtonsAndTheConsoleTitle)
{
    ShownConsole shown;
    PyConsoleView* console = shown.console;
    kit::NavigationItem* item = console->navigationItem();
    ASSERT_NE(console->upBarButtonItem(), nullptr);
    EXPECT_EQ(item->leftBarButtonItem(), console->upBarButtonItem());
    ASSERT_NE(item->rightBarButtonItem(), nullptr);
    EXPECT_EQ(item->rightBarButtonItems().size(), 1);
    EXPECT_EQ(console->title(), kit::localizedString("code_console", "控制台"));
    EXPECT_NE(console->title(), "code_console"); // the bundle's table has it
    EXPECT_TRUE(console->textView()->isReadOnly());
    EXPECT_EQ(console->textView()->geometry(), console->safeAreaLayoutFrame());
}

TEST(ConsoleScreen, MaximisedConsoleHasOnlyItsCloseButtonWhichDismissesIt)
{
    ShownConsole shown;
    auto* max = new PyConsoleView;
    // Set before the text view is asked for and before the navigation controller takes the
    // console, so the console is already marked as maximised when it appears.
    max->setIsMax(true);
    max->textView()->setAttributedText(shown.text()->attributedText());
    auto* navigation = new kit::NavigationController(max);
    shown.navigation->present(navigation, true);
    // The presentation is animated, so the bar items are checked only once the console has fully
    // appeared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return max->appearance() == kit::ViewController::Appearance::Appeared; }, 5000));

    EXPECT_EQ(max->upBarButtonItem(), nullptr);
    EXPECT_EQ(max->navigationItem()->leftBarButtonItem(), nullptr);
    ASSERT_NE(max->navigationItem()->rightBarButtonItem(), nullptr);

    max->navigationItem()->rightBarButtonItem()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.navigation->presentedViewController() == nullptr; }, 5000));
}

TEST(ConsoleScreen, TakesTheCurrentThemeEachTimeItAppears)
{
    // Stored before the console is created, so its first appearance already uses theme 3.
    const QColor dusk = themeBackground(3);
    ShownConsole shown;
    EXPECT_EQ(backgroundOf(shown.console), dusk);

    const QColor solarized = themeBackground(9);
    // If both themes had the same background, the checks below could not tell an old theme from a
    // new one.
    ASSERT_NE(solarized, dusk);
    EXPECT_EQ(backgroundOf(shown.console), dusk); // not until it appears again
    // Hiding and showing the window makes the same console appear a second time, and that is when
    // it takes theme 9.
    shown.window.hide();
    shown.window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return backgroundOf(shown.console) == solarized; }, 5000));
    kit::UserDefaults::standard().removeObject("theme");
}

} // namespace

namespace {

// Clicks the item's widget, so the item must already be on a bar. A failed ASSERT leaves only this
// helper, and the calling test runs on.
void tap(kit::BarButtonItem* item)
{
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->view(), nullptr) << "the item is not on a bar";
    QTest::mouseClick(item->view(), Qt::LeftButton);
}

// A null controller counts as not appeared, so a wait can poll it without a check of its own.
bool appeared(kit::ViewController* controller)
{
    return controller && controller->appearance() == kit::ViewController::Appearance::Appeared;
}

TEST(ConsoleScreen, PaneButtonsHideThePaneAndOpenAFullScreenCopyThatKeepsItsPlace)
{
    QTemporaryDir folder; // a new screen each time: the registry keeps its screens for the process
    const QString path = folder.filePath("console_buttons.py");
    kit::Window window;
    window.resize(600, 800);
    auto* root = new kit::ViewController;
    window.setRootViewController(root);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PyCodeView* screen = CodeUtils::shard().getViewOrCreate(path, "console_buttons.py");
    screen->setDoctext("print('hello')\n");
    root->present(new PyNavThemeView(screen), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return appeared(screen); }, 5000));

    PyConsoleView* pane = screen->consoleView();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->codeView(), screen);
    ASSERT_NE(pane->upBarButtonItem(), nullptr);
    EXPECT_TRUE(pane->upBarButtonItem()->image().has_value());
    screen->showConsole(false);
    pane->outInfo("hello\n", kit::Color::black());
    ASSERT_TRUE(QTest::qWaitFor([&] { return appeared(pane); }, 5000));

    // Closing hides the pane but keeps it: the same console, with its text, is shown again below.
    tap(pane->navigationItem()->rightBarButtonItem());
    EXPECT_TRUE(screen->navConsoleView()->view()->isHidden());

    screen->showConsole(false);
    tap(pane->upBarButtonItem());
    // The click is delivered synchronously, so the copy exists as soon as tap returns. Only its
    // appearance has to be waited for.
    PyConsoleView* max = screen->maxConsoleView();
    ASSERT_NE(max, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return appeared(max); }, 5000));
    EXPECT_TRUE(max->isMax());
    EXPECT_EQ(max->upBarButtonItem(), nullptr);
    EXPECT_EQ(max->textView()->text(), "hello\n");
    max->outInfo("\rmore\n", kit::Color::black()); // a snapshot of its own
    // After the copy is made the two consoles are separate: "more" stays in the copy and "world"
    // in the pane, each following the shared "hello".
    pane->outInfo("world\n", kit::Color::black());
    EXPECT_EQ(max->textView()->text(), "hello\nmore\n");
    EXPECT_EQ(pane->textView()->text(), "hello\nworld\n");

    tap(max->navigationItem()->rightBarButtonItem());
    // The code view presents the copy, not the pane, so its presented controller is the one to
    // watch.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->presentedViewController() == nullptr; }, 5000));
    EXPECT_EQ(screen->maxConsoleView(), max); // closed, it stays the screen's maximised console
    EXPECT_FALSE(screen->navConsoleView()->view()->isHidden());
}

} // namespace
