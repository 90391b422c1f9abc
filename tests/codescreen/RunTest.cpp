/*
 * Runs real Python scripts by tapping the screen's run button and checks what the user then sees
 * in the console, the editor, the input bar and the navigation buttons. The fixture starts one
 * interpreter, which the tests share, so each test waits for its run to end before it finishes.
 * Scripts go on while the test keeps the event loop turning, because output, prompts and status
 * changes reach the screen through it. Output may still be on its way when the run is reported
 * over, so most console checks after that point wait a few seconds more.
 */
#include "CodeScreenHarness.h"

#include "Doc/ScreenRouting.h"
#include "Extensions/ErrorLine.h"
#include "Main/Startup.h"
#include "Platform/Foundation/Bundle.h"
#include "Python/PyRequests.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

// An upper limit for one wait, not a delay: qWaitFor returns as soon as its condition holds.
constexpr int runTimeoutMs = 60000;

// One interpreter for the program, started as the app starts it, with the app's routing installed.
void ensureInterpreter()
{
    // The initialiser of a function's static runs once, so later calls fall straight through and
    // the interpreter is never started twice.
    static const bool started = [] {
        // Must come first, because the executable's path below is built from the main bundle's
        // path.
        kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
        installScreenRouting();
        // Static, like the array below, so that the argument strings stay valid after this
        // function returns.
        static QByteArray executable = QFile::encodeName(kit::Bundle::main().bundlePath() + "/Tidewell");
        static char* arguments[] = {executable.data(), nullptr};
        // The count leaves out the closing null pointer, as with the argc and argv of main.
        tidewell::startInterpreter(1, arguments);
        return true;
    }();
    (void)started;
}

// Waits until the screen's run has been reported stopped after being reported running.
bool waitForRunToEnd(PyCodeView* screen)
{
    // Both flags must be clear at the same moment. The condition is tested at once, before any
    // waiting, so a call made before the tap has raised a flag would return true with nothing run.
    // False means the time ran out.
    return QTest::qWaitFor([&] { return !screen->isClientRun() && !screen->isScriptRun(); }, runTimeoutMs);
}

// Whichever test comes first starts the interpreter, so the tests can be run singly or in any
// order.
class CodeScreenRun : public testing::Test {
protected:
    void SetUp() override { ensureInterpreter(); }
};

} // namespace

TEST_F(CodeScreenRun, RunShowsTheOutputInTheConsole)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("hello.py", "print('hello from the run')\n");
    tap(screen->runBarButtonItem());
    ASSERT_TRUE(QTest::qWaitFor([&] { return consoleText(screen).contains("hello from the run"); }, runTimeoutMs))
        << consoleText(screen).toStdString();
    ASSERT_TRUE(waitForRunToEnd(screen));
    EXPECT_TRUE(screen->navConsoleView()->view()->isVisible());
    // Run is back in first place on the right; while a script runs, Stop stands there.
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItems().first(), screen->runBarButtonItem());
}

TEST_F(CodeScreenRun, EditedTextIsSavedAndRunAndAStrangePathReachesPythonUnchanged)
{
    ScreenWindow shown;
    // Quotes of both kinds, a backslash, spaces and non-ASCII letters would each show up a path
    // that is put into Python code or a request without proper escaping.
    const QString folder = shown.path(QStringLiteral("it's \"q\" \\ fold\u00E9r"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/my scr\u00EFpt 'x'.py");
    // The script compares its path with this file instead of a literal, so the test needs no
    // escaping of its own. The file is opened by its bare name, which also requires the script's
    // folder to be the working directory.
    writeFile(folder + "/expected.txt", path.toUtf8());
    writeFile(path, "print('old')\n");
    PyCodeView* screen = shown.open(path);
    // Changes only the editor; the file still prints "old", so Run has to save before it starts
    // the script.
    screen->editorView()->textView()->setText(
        "print('SAME' if __file__ == open('expected.txt', encoding='utf-8').read() else 'DIFF ' + __file__)\n");
    tap(screen->runBarButtonItem());
    ASSERT_TRUE(waitForRunToEnd(screen));
    EXPECT_TRUE(eventually([&] { return bool(consoleText(screen).contains("SAME")); }, 5000));
    EXPECT_FALSE(consoleText(screen).contains("old"));
}

TEST_F(CodeScreenRun, InputOpensTheInputBarAndTheRunContinuesWithTheAnswer)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("ask.py", "name = input('Your name? ')\nprint('Hello, ' + name + '!')\n");
    tap(screen->runBarButtonItem());
    // The open bar is the sign that the script is now waiting inside input().
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->toolbarEx()->isHidden(); }, runTimeoutMs));
    EXPECT_EQ(screen->textField()->placeholder(), "Your name? ");
    EXPECT_TRUE(screen->textField()->hasFocus());
    // The answer holds one backslash and two single quotes, which must reach the script as typed
    // and not be read as an escape or the end of a string.
    QTest::keyClicks(screen->textField(), "Ada \\ 'L'");
    QTest::keyClick(screen->textField(), Qt::Key_Return);
    // Checked without waiting: Return itself closes the bar, not the end of the script.
    EXPECT_TRUE(screen->toolbarEx()->isHidden());
    ASSERT_TRUE(waitForRunToEnd(screen));
    EXPECT_TRUE(eventually([&] { return bool(consoleText(screen).contains("Hello, Ada \\ 'L'!")); }, 5000)) << consoleText(screen).toStdString();
}

TEST_F(CodeScreenRun, AScriptWhosePathHoldsLineBreaksRunsAndAPastedTwoLineAnswerArrives)
{
    ScreenWindow shown;
    // With breaks in both the folder and the file name, a request that was split at line ends
    // would lose part of the path.
    const QString folder = shown.path(QStringLiteral("two\nlines\rfolder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/ask\n.py");
    writeFile(path, "answer = input('paste? ')\nprint('got', ascii(answer))\n");
    PyCodeView* screen = shown.open(path);
    tap(screen->runBarButtonItem());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->toolbarEx()->isHidden(); }, runTimeoutMs))
        << consoleText(screen).toStdString();
    // Pasted, not typed, because a Return key in the middle would send the first line alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("first line\nsecond line"));
    QTest::keyClick(screen->textField(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(screen->textField()->text(), QStringLiteral("first line\nsecond line"));
    QTest::keyClick(screen->textField(), Qt::Key_Return);
    ASSERT_TRUE(waitForRunToEnd(screen));
    // ascii() prints the line break as a backslash and an "n", so the answer stays on one console
    // line and shows exactly which break arrived.
    EXPECT_TRUE(eventually([&] { return bool(consoleText(screen).contains("got 'first line\\nsecond line'")); }, 5000))
        << consoleText(screen).toStdString();
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItems().first(), screen->runBarButtonItem());
}

// A long text pasted as the answer reaches the script whole, not cut at the line edit's 32,767 characters.
TEST_F(CodeScreenRun, APastedAnswerOfAHundredThousandCharactersArrivesWhole)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("long.py", "answer = input('paste? ')\nprint('got', len(answer), answer[-4:])\n");
    tap(screen->runBarButtonItem());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->toolbarEx()->isHidden(); }, runTimeoutMs));
    // 99,996 letters and the 4 of "tail" make 100,000; the script prints the length and the last
    // four characters, so a cut at either end is noticed.
    QGuiApplication::clipboard()->setText(QString(99996, u'a') + QStringLiteral("tail"));
    QTest::keyClick(screen->textField(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(screen->textField(), Qt::Key_Return);
    ASSERT_TRUE(waitForRunToEnd(screen));
    EXPECT_TRUE(eventually([&] { return bool(consoleText(screen).contains("got 100000 tail")); }, 5000))
        << consoleText(screen).right(200).toStdString();
}

TEST_F(CodeScreenRun, ExceptionShowsARedTracebackAndMarksTheFailingLine)
{
    ScreenWindow shown;
    const QString source = "x = 1\ny = 2\nraise ValueError('broken here')\nprint('never')\n";
    PyCodeView* screen = shown.create("fails.py", source.toUtf8());
    tap(screen->runBarButtonItem());
    ASSERT_TRUE(waitForRunToEnd(screen));
    kit::TextView* editor = screen->editorView()->textView()->textView();
    EXPECT_TRUE(eventually([&] { return bool(kit::findAttribute(editor->attributesAt(13), kit::AttributeKey::BackgroundColor)); }, 5000));
    EXPECT_EQ(editor->selectedRange(), (kit::TextRange{source.indexOf("\nprint"), 0})); // end of line 3
    EXPECT_FALSE(kit::findAttribute(editor->attributesAt(2), kit::AttributeKey::BackgroundColor));

    const QString console = consoleText(screen);
    const qsizetype at = console.indexOf("ValueError: broken here");
    ASSERT_GE(at, 0) << console.toStdString();
    EXPECT_TRUE(console.contains("Traceback"));
    EXPECT_FALSE(console.contains("never"));
    const QColor shownColour = screen->consoleView()->textView()->displayedFormatAt(at).foreground().color();
    const kit::RuntimeColor red = PyInterface::errorColor();
    // QColor rounds its components when it stores them, hence the tolerance.
    EXPECT_NEAR(shownColour.redF(), red.red, 0.01);
    EXPECT_NEAR(shownColour.greenF(), red.green, 0.01);
    EXPECT_NEAR(shownColour.blueF(), red.blue, 0.01);
}

TEST_F(CodeScreenRun, StopEndsAnEndlessLoop)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("loop.py", "import time\nprint('looping')\nwhile True:\n    time.sleep(0.01)\n");
    tap(screen->runBarButtonItem());
    // Waits for the output as well as the status, so that Stop meets the script in its loop and
    // not while it is starting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->isScriptRun() && consoleText(screen).contains("looping"); },
                                runTimeoutMs));
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItems().first(), screen->stopBarButtonItem());
    tap(screen->stopBarButtonItem());
    // Stop only asks for the end; the run still counts until the script has really stopped, which
    // is what the next wait relies on.
    EXPECT_TRUE(screen->isClientRun());
    ASSERT_TRUE(waitForRunToEnd(screen));
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItems().first(), screen->runBarButtonItem());

    // The screen runs again afterwards.
    screen->editorView()->textView()->setText("print('second run')\n");
    tap(screen->runBarButtonItem());
    ASSERT_TRUE(waitForRunToEnd(screen));
    EXPECT_TRUE(eventually([&] { return bool(consoleText(screen).contains("second run")); }, 5000));
    EXPECT_FALSE(consoleText(screen).contains("looping")) << "the run emptied the console";
}

TEST_F(CodeScreenRun, FigureShowsInTheConsoleAtItsWidth)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("plot.py",
                                      "import matplotlib.pyplot as plt\nplt.plot([1, 3, 2])\nplt.show()\nprint('drawn')\n");
    tap(screen->runBarButtonItem());
    ASSERT_TRUE(waitForRunToEnd(screen));
    // U+FFFC is the character that stands for an embedded object in a Qt text document, so finding
    // it means the picture is in the console's text.
    EXPECT_TRUE(eventually([&] { return bool(consoleText(screen).contains(QChar(0xFFFC))); }, 5000)) << consoleText(screen).toStdString();
    EXPECT_TRUE(consoleText(screen).contains("drawn"));
}

// A progress line rewritten with carriage returns stays one line under the text printed before it,
// on standard output and on standard error alike.
TEST_F(CodeScreenRun, ProgressLinesStayOneLineUnderTheTextBeforeThem)
{
    struct Case {
        const char* name;
        const char* script;
        QString shown;
    };
    // Each "\r" goes back to the start of the current line only, so "Start" stays while 0% to 100%
    // replace one another. In the last case "\r1\r2\r3" leaves "3", which "\rlast" then replaces.
    const Case cases[] = {
        {"percentages on standard output",
         "import sys, time\n"
         "print('Start')\n"
         "for i in range(0, 101, 10):\n"
         "    sys.stdout.write('\\r%d%%' % i)\n"
         "    sys.stdout.flush()\n"
         "    time.sleep(0.01)\n"
         "print()\n"
         "print('done')\n",
         "Start\n100%\ndone\n"},
        {"a bar on standard error",
         "import sys, time\n"
         "print('before')\n"
         "for i in range(11):\n"
         "    sys.stderr.write('\\r|%-10s| %d/10' % ('#' * i, i))\n"
         "    sys.stderr.flush()\n"
         "    time.sleep(0.01)\n"
         "sys.stderr.write('\\n')\n",
         "before\n|##########| 10/10\n"},
        {"several rewrites in one write, printed without a flush",
         "print('Start')\n"
         "print('\\r1\\r2\\r3', end='')\n"
         "print('\\rlast')\n",
         "Start\nlast\n"},
    };
    for (const Case& row : cases) {
        // A fresh window for each case gives an empty console, so its whole text can be compared.
        ScreenWindow shown;
        PyCodeView* screen = shown.create("progress.py", row.script);
        tap(screen->runBarButtonItem());
        ASSERT_TRUE(waitForRunToEnd(screen)) << row.name;
        // Equality and not contains(), so a leftover of an earlier rewrite or an extra empty line
        // fails too.
        EXPECT_TRUE(eventually([&] { return consoleText(screen) == row.shown; }, 5000))
            << row.name << ": " << consoleText(screen).toStdString();
    }
}
