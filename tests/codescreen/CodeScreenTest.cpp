/*
 * Tests of the code screen against a real window: its layout, its bar, the requests it leaves for
 * Python and how it saves its file. No Python runs here. The tests read the mailbox in
 * PyInterface, empty it to act as Python taking a request, and call setScriptStatus to act as
 * Python's report. The mailbox and the registry of screens are shared by the whole process, so a
 * screen outlives its dismissal, and the later steps of a test often depend on the state left by
 * earlier ones.
 */
#include "CodeScreenHarness.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/PresentationController.h"
#include "Platform/UI/ShareSheet.h"
#include "Platform/UI/Toolbar.h"
#include "Python/PyRequests.h"

#include <QSignalSpy>

namespace {

// Gives an empty mailbox a visible text, so that a failed comparison can be told from a request
// with no text.
QString pending()
{
    return PyInterface::userInput().value_or(QStringLiteral("<empty>"));
}

kit::CodeView* codeViewOf(PyCodeView* screen)
{
    return screen->editorView()->textView();
}

} // namespace

// The argument of showConsole means hidden: false shows the console and true hides it. At a height
// of 800 the console takes 320, from 480 down, and the editor's bottom inset is 320 + 10 = 330.
// With the console hidden the inset is 40.
TEST(CodeScreenLayout, ConsoleCoversTheBottomFortyPercentAndSetsTheEditorInsets)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("layout.py", "print(1)\n");
    shown.setScreenHeight(screen, 800);
    const int width = screen->view()->width();

    EXPECT_EQ(screen->navConsoleView()->view()->geometry(), QRect(0, 480, width, 320));
    EXPECT_TRUE(screen->navConsoleView()->view()->isHidden());

    screen->showConsole(false);
    EXPECT_TRUE(screen->navConsoleView()->view()->isVisible());
    EXPECT_EQ(codeViewOf(screen)->contentInset().bottom(), 330);
    EXPECT_EQ(codeViewOf(screen)->textView()->scrollIndicatorInsets().bottom(), 330);

    screen->showConsole(true);
    EXPECT_TRUE(screen->navConsoleView()->view()->isHidden());
    EXPECT_EQ(codeViewOf(screen)->contentInset().bottom(), 40);
    // Only the text keeps a bottom margin of 40; the scroll indicators go back to the full height.
    EXPECT_EQ(codeViewOf(screen)->textView()->scrollIndicatorInsets(), QMarginsF());
}

TEST(CodeScreenLayout, KeyboardLiftsTheInputBarAndItsHidingRestoresTheConsoleInsets)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("keyboard.py", "x = 1\n");
    shown.setScreenHeight(screen, 800);
    screen->input("Name?");
    // Measured and not written as a number, since the bar is loaded from the bundle.
    const int barHeight = screen->toolbarEx()->geometry().height();
    // Gives up the focus that input() took, leaving the posted notifications to place the bar.
    screen->textField()->resignFirstResponder();

    // A keyboard 300 high whose top is at 500 in the screen's view.
    const QPoint topInWindow = screen->view()->mapTo(screen->view()->window(), QPoint(0, 500));
    // The frame is in window coordinates while the checks use the view's, hence the mapping. It
    // spans 500 to 800 in the view, right down to the bottom edge.
    const QRect keyboard(topInWindow, QSize(screen->view()->width(), 300));
    auto& center = kit::NotificationCenter::defaultCenter();
    center.post(kit::Keyboard::willShowNotification, nullptr, {{kit::Keyboard::frameEndUserInfoKey, keyboard}});
    EXPECT_EQ(screen->toolbarEx()->y(), 500 - barHeight);
    EXPECT_EQ(codeViewOf(screen)->contentInset().bottom(), 346); // 300 + the key bar's 36 + 10

    // With the console open, hiding the keyboard has to bring back the console's inset of 330 and
    // not the plain 40.
    screen->showConsole(false);
    center.post(kit::Keyboard::willHideNotification, nullptr, {{kit::Keyboard::frameEndUserInfoKey, keyboard}});
    EXPECT_EQ(screen->toolbarEx()->y(), 800 - barHeight);
    EXPECT_EQ(codeViewOf(screen)->contentInset().bottom(), 330);

    // The same notification now gives 40, so the inset comes from the console's state at that
    // moment and not from a value stored when the keyboard appeared.
    screen->showConsole(true);
    center.post(kit::Keyboard::willHideNotification, nullptr, {{kit::Keyboard::frameEndUserInfoKey, keyboard}});
    EXPECT_EQ(codeViewOf(screen)->contentInset().bottom(), 40);
}

TEST(CodeScreenLayout, ScreenOffDisplayIgnoresTheKeyboardAndItsInputBarOpensNoKeyboard)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("away.py", "x = 1\n");
    // The pointer stays usable after the dismissal because the registry keeps the screen.
    screen->dismiss(false);
    ASSERT_TRUE(eventually([&] { return bool(screen->window() == nullptr); }));

    // The question is still prepared off display, with bar and placeholder set, but focus is not
    // taken, as that would open a keyboard for a screen nobody sees.
    screen->input("Later?");
    EXPECT_FALSE(screen->toolbarEx()->isHidden());
    EXPECT_EQ(screen->textField()->placeholder(), "Later?");
    EXPECT_FALSE(screen->textField()->hasFocus());

    // Compared with itself and not with a fixed number: what matters is that the notification
    // changes nothing.
    const qreal before = codeViewOf(screen)->contentInset().bottom();
    kit::NotificationCenter::defaultCenter().post(kit::Keyboard::willShowNotification, nullptr,
                                                  {{kit::Keyboard::frameEndUserInfoKey, QRect(0, 100, 100, 300)}});
    EXPECT_EQ(codeViewOf(screen)->contentInset().bottom(), before);
}

// The first item on the right swaps between run and stop with each report, while the tools item
// stays second. The lists are compared in order, so a changed position fails too.
TEST(CodeScreenBar, TitleButtonAndItemsFollowTheRunState)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("bar.py", "x = 1\n");
    auto* titleButton = qobject_cast<kit::Button*>(screen->navigationItem()->titleView());
    ASSERT_NE(titleButton, nullptr);
    EXPECT_EQ(titleButton->title(), QStringLiteral("bar.py \u25BE"));

    const auto right = [&] { return screen->navigationItem()->rightBarButtonItems(); };
    EXPECT_EQ(right(), (QList<kit::BarButtonItem*>{screen->runBarButtonItem(), screen->toolBarButtonItem()}));
    screen->setScriptStatus(true);
    EXPECT_EQ(right(), (QList<kit::BarButtonItem*>{screen->stopBarButtonItem(), screen->toolBarButtonItem()}));
    screen->setScriptStatus(false);
    EXPECT_EQ(right(), (QList<kit::BarButtonItem*>{screen->runBarButtonItem(), screen->toolBarButtonItem()}));
}

// Walks one screen through idle, asked to run, running and stopped. isClientRun is set from the
// tap until Python reports, and isScriptRun while a script runs. The steps build on each other, so
// their order matters.
TEST(CodeScreenRequests, RunStateTable)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("state.py", "print('x')\n");
    const qint64 hash = screen->hash();
    const QString run = PyRequests::run(screen->docpath(), hash);

    // Two taps on Run before Python answers: one run request.
    tap(screen->runBarButtonItem());
    EXPECT_EQ(pending(), run);
    PyInterface::setUserInput(std::nullopt); // Python takes it
    // The mailbox is empty again, so only the client-run mark can hold back this second request.
    tap(screen->runBarButtonItem());
    EXPECT_EQ(pending(), "<empty>");
    EXPECT_TRUE(screen->isClientRun());

    // A completion while the run is unanswered is not written.
    screen->doRunCompletion("pri");
    EXPECT_EQ(pending(), "<empty>");
    // Stop is refused while no script runs.
    screen->doStop();
    EXPECT_EQ(pending(), "<empty>");

    // The report that the script runs clears the client-run mark and puts the stop button on the
    // bar, which tap() needs in order to find a widget.
    screen->setScriptStatus(true);
    EXPECT_TRUE(screen->isScriptRun());
    EXPECT_FALSE(screen->isClientRun());
    tap(screen->stopBarButtonItem());
    EXPECT_EQ(pending(), PyRequests::stop(hash));
    PyInterface::setUserInput(std::nullopt);
    // The mailbox was emptied just before, so a second stop request would show up here.
    screen->doStop(); // while the stop is unanswered
    EXPECT_EQ(pending(), "<empty>");

    // The stopped report clears both marks, and with them the wait for an answer to the stop, so
    // the screen accepts requests again.
    screen->setScriptStatus(false);
    EXPECT_FALSE(screen->isScriptRun());
    EXPECT_FALSE(screen->isClientRun());

    // A completion goes in only while the mailbox is empty; it marks nothing.
    screen->doRunCompletion("pri");
    EXPECT_EQ(pending(), PyRequests::completion("pri", screen->docpath(), hash));
    EXPECT_FALSE(screen->isClientRun());
    // An answer placed by hand fills the mailbox; the completion has to give way, or the script
    // would lose its input.
    PyInterface::setUserInput(PyRequests::answer("pending answer", hash));
    screen->doRunCompletion("pr");
    EXPECT_EQ(pending(), PyRequests::answer("pending answer", hash));

    // An answer replaces a run request that Python has not taken.
    PyInterface::setUserInput(std::nullopt);
    // This tap is accepted because the completions above left no client-run mark. The mailbox then
    // holds a run request when the answer arrives.
    tap(screen->runBarButtonItem());
    screen->input("Name?");
    screen->textField()->setText("Ada");
    // Return sends the typed text as the answer and closes the input bar.
    QTest::keyClick(screen->textField(), Qt::Key_Return);
    EXPECT_EQ(pending(), PyRequests::answer("Ada", hash));
    EXPECT_TRUE(screen->toolbarEx()->isHidden());
}

// A tool command saves the editor's text first, so the tool works on what is on screen. Unlike
// Run, it leaves the earlier console output in place.
TEST(CodeScreenRequests, ToolCommandSavesAndKeepsTheConsole)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("tool.py", "x=1\n");
    screen->consoleView()->outInfo("kept\n", kit::Color::black());
    codeViewOf(screen)->setText("x  =  2\n");
    screen->doRunCommand("black");
    EXPECT_EQ(pending(), PyRequests::toolCommand("black", screen->docpath(), screen->hash()));
    EXPECT_EQ(readFile(screen->docpath()), "x  =  2\n");
    EXPECT_EQ(consoleText(screen), "kept\n");
    // Refused while the first command is unanswered, so the mailbox still holds "black".
    screen->doRunCommand("2to3");
    EXPECT_EQ(pending(), PyRequests::toolCommand("black", screen->docpath(), screen->hash()));
    // Reports the end of the command, so the registered screen is not left waiting for Python.
    screen->setScriptStatus(false);
}

TEST(CodeScreenRequests, RunSavesAndEmptiesThePaneButNotTheMaximisedConsole)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("clear.py", "print(1)\n");
    screen->consoleView()->outInfo("old output\n", kit::Color::black());
    screen->showMaxConsole();
    // The null check comes first because the maximised console may not exist yet while the wait
    // polls.
    ASSERT_TRUE(eventually([&] { return bool(screen->maxConsoleView() && screen->maxConsoleView()->textView()->text() == "old output\n"); }));
    screen->maxConsoleView()->doClose();
    // The run button belongs to the screen underneath, so the presented console has to be gone
    // before the tap.
    ASSERT_TRUE(eventually([&] { return bool(screen->presentedViewController() == nullptr); }));
    ASSERT_NE(screen->maxConsoleView(), nullptr) << "the closed maximised console stays the screen's";

    codeViewOf(screen)->setText("print(2)\n");
    tap(screen->runBarButtonItem());
    // Run clears the pane's text only; the maximised console holds text of its own and keeps the
    // old output.
    EXPECT_EQ(consoleText(screen), "");
    EXPECT_EQ(screen->maxConsoleView()->textView()->text(), "old output\n");
    EXPECT_EQ(readFile(screen->docpath()), "print(2)\n");
    screen->setScriptStatus(false);
}

TEST(CodeScreenRequests, StoppedReportClosesTheInputBarOnTheNextTurn)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("stopped.py", "input()\n");
    screen->setScriptStatus(true);
    // Hides the console between two running reports, so the second one has to open it even though
    // the run state does not change.
    screen->showConsole(true);
    screen->setScriptStatus(true);
    EXPECT_TRUE(screen->navConsoleView()->view()->isVisible()) << "a running report opens the console";
    screen->input("?");
    screen->textField()->setText("typed");
    screen->setScriptStatus(false);
    // Right after the report the bar is still there, since it closes from the event loop. Code
    // that calls setScriptStatus cannot count on a hidden bar until the loop has run.
    EXPECT_FALSE(screen->toolbarEx()->isHidden());
    ASSERT_TRUE(eventually([&] { return bool(screen->toolbarEx()->isHidden()); }));
    EXPECT_EQ(pending(), "<empty>") << "the typed text is dropped";
    EXPECT_TRUE(screen->navConsoleView()->view()->isVisible());
}

// The file is changed behind the screen's back. A valid file replaces the editor's text, while a
// file that is not UTF-8 or is missing leaves the last good text.
TEST(CodeScreenFile, ReloadTakesAValidFileAndIgnoresOthers)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("reload.py", "a = 1\n");
    writeFile(screen->docpath(), "a = 2\n");
    screen->reLoadFile();
    EXPECT_EQ(codeViewOf(screen)->text(), "a = 2\n");
    // The bytes ff and fe cannot occur in UTF-8. The space after them also ends the hex escape,
    // which would otherwise take in the letters "bad".
    writeFile(screen->docpath(), "\xff\xfe bad");
    screen->reLoadFile();
    EXPECT_EQ(codeViewOf(screen)->text(), "a = 2\n");
    QFile::remove(screen->docpath());
    screen->reLoadFile();
    EXPECT_EQ(codeViewOf(screen)->text(), "a = 2\n");
}

TEST(CodeScreenFile, BackAndClosingTheWindowSaveWhatWasTyped)
{
    auto shown = std::make_unique<ScreenWindow>();
    PyCodeView* screen = shown->create("typed.py", "");
    kit::TextView* inner = codeViewOf(screen)->textView();
    ASSERT_TRUE(inner->becomeFirstResponder());
    // Real key events are needed here, because the closing quote and bracket come from the
    // editor's handling of typing.
    QTest::keyClicks(inner, "print('kept"); // the brackets and quotes close by themselves
    EXPECT_EQ(readFile(screen->docpath()), "") << "the autosave waits a second";
    // Back saves at once without waiting for the autosave, so the file is complete as soon as the
    // tap returns.
    tap(screen->navigationItem()->leftBarButtonItem()); // back
    EXPECT_EQ(readFile(screen->docpath()), "print('kept')");
    ASSERT_TRUE(eventually([&] { return bool(shown->home->presentedViewController() == nullptr); }));
    EXPECT_TRUE(CodeUtils::shard().itemList().contains(screen)) << "the screen stays registered";

    screen = shown->open(screen->docpath());
    inner = codeViewOf(screen)->textView();
    ASSERT_TRUE(inner->becomeFirstResponder());
    // Moves the caret behind the closing bracket, so that Return starts a new line after the first
    // statement.
    QTest::keyClick(inner, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(inner, Qt::Key_Return);
    QTest::keyClicks(inner, "print('also");
    // Copied before the window closes, so the check below does not go through the screen.
    const QString path = screen->docpath();

    // A registered screen without edits does not write back a file the user has deleted meanwhile.
    const QString deleted = shown->path("deleted.py");
    writeFile(deleted, "x = 1\n");
    // Registers the screen and loads its view without presenting it, so closing the window meets a
    // screen nobody typed in.
    PyCodeView* untouched = CodeUtils::shard().getViewOrCreate(deleted, "deleted.py");
    untouched->loadViewIfNeeded();
    ASSERT_TRUE(QFile::remove(deleted));

    // Closing saves the edited screen without a tap on back; the untouched one must not bring its
    // deleted file back.
    shown->window.close();
    EXPECT_EQ(readFile(path), "print('kept')\nprint('also')");
    EXPECT_FALSE(QFile::exists(deleted));
}

// Sharing hands over the file's path and does not save first, so the receiver gets "saved = 1"
// although "unsaved" has been typed.
TEST(CodeScreenFile, ShareOffersTheFileAsLastSavedFromTheToolsButton)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("shared.py", "saved = 1\n");
    kit::TextView* inner = codeViewOf(screen)->textView();
    ASSERT_TRUE(inner->becomeFirstResponder());
    QTest::keyClicks(inner, "unsaved");
    screen->doShare();
    auto* sheet = qobject_cast<kit::ShareSheet*>(screen->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->items(), QList<QUrl>{QUrl::fromLocalFile(screen->docpath())});
    // The popover needs an anchor, and the tools button is the one it points at.
    EXPECT_EQ(sheet->popoverPresentationController()->barButtonItem(), screen->toolBarButtonItem());
    EXPECT_EQ(readFile(screen->docpath()), "saved = 1\n");
    screen->dismiss(false);
    ASSERT_TRUE(eventually([&] { return screen->presentedViewController() == nullptr; }));
}

TEST(CodeScreenFile, OpenFileGivesWayToTheRegisteredScreenOfAnotherFile)
{
    ScreenWindow shown;
    // Opened and dismissed first, so that this file already has a registered screen with its own
    // title and console output.
    PyCodeView* other = shown.create("other.py", "old text\n");
    other->consoleView()->outInfo("other's output\n", kit::Color::black());
    shown.home->dismiss(false);
    ASSERT_TRUE(eventually([&] { return shown.home->presentedViewController() == nullptr; }));

    PyCodeView* current = shown.create("current.py", "");
    kit::TextView* inner = codeViewOf(current)->textView();
    ASSERT_TRUE(inner->becomeFirstResponder());
    QTest::keyClicks(inner, "typed");
    // Saves the current screen, then shows the registered screen in its place. The text passed
    // here replaces the editor's, but the title passed is not used, as the registered screen keeps
    // its own.
    current->doOpenFile(other->docpath(), "another title", "given text\n");
    EXPECT_EQ(readFile(current->docpath()), "typed");
    ASSERT_TRUE(eventually([&] { return other->appearance() == kit::ViewController::Appearance::Appeared; }));
    // Opening moves the screen to the front of the registry's list.
    EXPECT_EQ(CodeUtils::shard().itemList().first(), other);
    // The new container is presented by the home screen and not by the current one, so the two
    // code screens do not stack.
    EXPECT_EQ(qobject_cast<PyNavThemeView*>(other->navigationController())->presentingViewController(), shown.home);
    EXPECT_EQ(other->docView(), shown.home);
    EXPECT_EQ(other->title(), QStringLiteral("other.py \u25BE"));
    EXPECT_EQ(codeViewOf(other)->text(), "given text\n");
    // The console's output survives both the dismissal and the new text.
    EXPECT_EQ(consoleText(other), "other's output\n");
    EXPECT_EQ(current->window(), nullptr);
}
