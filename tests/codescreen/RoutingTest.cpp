/*
 * Checks that PyInterface calls made away from the main thread act on the code screen whose hash
 * they carry, and that output is lost once that screen has left the CodeUtils list. Each test
 * installs the routing, opens a screen in its own ScreenWindow, takes its hash, makes the call and
 * then looks at the console, the editor or the presented controller. Most calls go through
 * fromPythonThread, which lets the main queue run before it returns, so the expectations after it
 * see the delivered result.
 */
#include "CodeScreenHarness.h"

#include "Doc/PyWebView.h"
#include "Doc/ScreenRouting.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Themes/Themes.h"
#include "Util/PathUtils.h"

#include <QTextDocument>
#include <thread>

namespace {

// Runs a bridge call on a thread of its own, as Python does, and lets the main queue deliver it.
template <typename Call>
void fromPythonThread(Call call)
{
    std::thread worker(call);
    // The main thread is blocked here until the call returns, so a call that itself waits for the
    // main thread must not be passed in.
    worker.join();
    QCoreApplication::processEvents();
    // Keeps the event loop going a little longer, so work queued by the events just delivered is
    // handled too.
    QTest::qWait(20);
}

QColor foregroundAtEnd(PyCodeView* screen)
{
    ConsoleTextView* text = screen->consoleView()->textView();
    // Skips a final line break, which shows no colour: for "one\ntwo\n", 8 characters long, this
    // gives index 6, the last "o". The console must hold a visible character, or the index is
    // negative.
    const qsizetype last = text->text().endsWith('\n') ? text->length() - 2 : text->length() - 1;
    return text->displayedFormatAt(last).foreground().color();
}

} // namespace

TEST(ScreenRouting, OutputReachesTheScreenByHashAndItsMaximisedConsole)
{
    installScreenRouting();
    ScreenWindow shown;
    PyCodeView* screen = shown.create("routed.py", "");
    const qint64 hash = screen->hash();

    fromPythonThread([hash] { PyInterface::print_info("one\n", hash); });
    EXPECT_EQ(consoleText(screen), "one\n");

    screen->showMaxConsole();
    ASSERT_TRUE(eventually([&] { return bool(screen->maxConsoleView() != nullptr); }));
    fromPythonThread([hash] { PyInterface::print_error("two\n", hash); });
    EXPECT_EQ(consoleText(screen), "one\ntwo\n");
    // The maximised console also has the line printed before it opened, so it starts from the
    // existing text and then follows new output.
    EXPECT_EQ(screen->maxConsoleView()->textView()->text(), "one\ntwo\n");
    const kit::RuntimeColor red = PyInterface::errorColor();
    EXPECT_EQ(foregroundAtEnd(screen), QColor::fromRgbF(float(red.red), float(red.green), float(red.blue)));
    screen->maxConsoleView()->doClose();
    ASSERT_TRUE(eventually([&] { return bool(screen->presentedViewController() == nullptr); }));

    // A hash that names no registered screen is dropped.
    fromPythonThread([hash] { PyInterface::print_info("lost\n", hash + 1); });
    EXPECT_EQ(consoleText(screen), "one\ntwo\n");
}

TEST(ScreenRouting, PlainOutputTakesTheThemeOfTheMomentOfTheCall)
{
    installScreenRouting();
    ScreenWindow shown;
    PyCodeView* screen = shown.create("colour.py", "");
    const qint64 hash = screen->hash();
    for (int index : {0, 1}) {
        kit::UserDefaults::standard().setInteger(index, "theme");
        fromPythonThread([hash] { PyInterface::print_info("x", hash); });
        // The console isn't cleared between the two passes, so only the last character belongs to
        // the theme just set.
        EXPECT_EQ(foregroundAtEnd(screen), Themes()[index].value->sourceCodeTheme()->color(kit::TokenKind::Plain).toQColor());
    }
    // The setting outlives this test, so it is put back to the first theme for the tests that
    // follow.
    kit::UserDefaults::standard().setInteger(0, "theme");
}

TEST(ScreenRouting, ScreenCallsReachTheirScreen)
{
    installScreenRouting();
    ScreenWindow shown;
    PyCodeView* screen = shown.create("calls.py", "a\nb\nc\n");
    const qint64 hash = screen->hash();

    fromPythonThread([hash] { PyInterface::setScriptStatus(hash, true); });
    EXPECT_TRUE(screen->isScriptRun());
    EXPECT_TRUE(screen->navConsoleView()->view()->isVisible());

    // showAlert returns only once the input bar is open; no prompt leaves the placeholder empty.
    std::atomic<bool> returned{false};
    // fromPythonThread would hang here: its join holds the main thread, which has to open the bar
    // before showAlert can return. The eventually() below keeps the event loop running meanwhile.
    std::thread asking([&] {
        PyInterface::showAlert(hash, std::nullopt);
        returned = true;
    });
    ASSERT_TRUE(eventually([&] { return bool(returned.load()); }));
    asking.join();
    EXPECT_FALSE(screen->toolbarEx()->isHidden());
    EXPECT_EQ(screen->textField()->placeholder(), "");

    fromPythonThread([hash] { PyInterface::show_error(2, hash); });
    EXPECT_EQ(screen->editorView()->textView()->textView()->selectedRange(), (kit::TextRange{3, 0}));

    fromPythonThread([hash] { PyInterface::suggestForCode(hash, {"print"}, {"t("}, {"function"}); });
    EXPECT_EQ(screen->editorView()->suggestions(), QStringList{"print"});
    EXPECT_EQ(screen->editorView()->completions(), QStringList{"t("});
    EXPECT_EQ(screen->editorView()->typenames(), QStringList{"function"});

    writeFile(screen->docpath(), "rewritten\n");
    fromPythonThread([hash] { PyInterface::reLoadFile(hash); });
    EXPECT_EQ(screen->editorView()->textView()->text(), "rewritten\n");

    fromPythonThread([hash] { PyInterface::setScriptStatus(hash, false); });
    EXPECT_FALSE(screen->isScriptRun());
    // The prompt was never answered; the end of the script closes the input bar all the same.
    ASSERT_TRUE(eventually([&] { return bool(screen->toolbarEx()->isHidden()); }));
}

TEST(ScreenRouting, OutputForTheLastRegisteredScreenArrivesAndForADroppedOneIsLost)
{
    installScreenRouting();
    ScreenWindow shown;
    PyCodeView* oldest = shown.create("oldest.py", "");
    const qint64 hash = oldest->hash();
    // Newer screens go in front. With eight of them the oldest is ninth and last, still
    // registered; one more pushes it out.
    for (int i = 0; i < 8; ++i)
        CodeUtils::shard().getViewOrCreate(shown.path(QStringLiteral("newer%1.py").arg(i)), "newer");
    ASSERT_EQ(CodeUtils::shard().itemList().last(), oldest);
    fromPythonThread([hash] { PyInterface::print_info("still here\n", hash); });
    EXPECT_EQ(consoleText(oldest), "still here\n");

    CodeUtils::shard().getViewOrCreate(shown.path("newest.py"), "newest");
    ASSERT_FALSE(CodeUtils::shard().itemList().contains(oldest));
    fromPythonThread([hash] { PyInterface::print_info("lost\n", hash); });
    EXPECT_EQ(consoleText(oldest), "still here\n") << "the dropped screen is still on display but gets nothing";
}

TEST(ScreenRouting, PrintedPathsShowInTheirDisplayForm)
{
    installScreenRouting();
    ScreenWindow shown;
    PyCodeView* screen = shown.create("paths.py", "");
    const qint64 hash = screen->hash();
    const QString printed = kit::FileManager::documentsPath() + "/notes/a.py\n";
    fromPythonThread([hash, printed] { PyInterface::print_info(printed, hash); });
    EXPECT_EQ(consoleText(screen), PathUtils::filterPath(printed));
    // Makes sure the path has a display form that differs from it; otherwise the check above would
    // also pass with no filtering at all.
    EXPECT_NE(consoleText(screen), printed);
}

TEST(ScreenRouting, OpenUrlPresentsTheWebPreviewInAPlainContainer)
{
    installScreenRouting();
    ScreenWindow shown;
    PyCodeView* screen = shown.create("url.py", "");
    const qint64 hash = screen->hash();
    // Nothing below waits for the page to load; only the controllers and the address handed to the
    // preview matter.
    fromPythonThread([hash] { PyInterface::doOpenUrl("http://127.0.0.1:9/page", hash); });
    ASSERT_TRUE(eventually([&] { return screen->presentedViewController() != nullptr; }));
    auto* container = qobject_cast<kit::NavigationController*>(screen->presentedViewController());
    ASSERT_NE(container, nullptr);
    // The cast to NavigationController accepts derived classes as well, so this one rules out the
    // themed container.
    EXPECT_EQ(qobject_cast<PyNavThemeView*>(container), nullptr);
    auto* preview = qobject_cast<PyWebView*>(container->topViewController());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->urlString(), "http://127.0.0.1:9/page");
    EXPECT_EQ(preview->path(), std::nullopt);
    screen->dismiss(false);
    ASSERT_TRUE(eventually([&] { return screen->presentedViewController() == nullptr; }));
}
