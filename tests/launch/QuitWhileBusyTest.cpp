// Quitting while a script is busy (waiting in input(), asleep, in a long loop of C code, in a numpy
// loop on the BLAS threads, waiting for a thread of its own, with a thread using OpenSSL) or while the
// completion engine warms up: the process ends at once, without crashing, and what the user typed is on
// disk. Each case is the app started afresh in a process of its own, as main() starts it, with its own
// app home; the user types, then closes the window or the desktop sends SIGTERM.
#include "LaunchHarness.h"

#include "Doc/PyEditorView.h"
#include "Doc/ScreenRouting.h"
#include "Main/Startup.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Toolbar.h"
#include "Tool/ToolPopovers.h"

#include <QProcess>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace documentstest;
using namespace launchtest;

namespace {

// What shows that the script is busy: the input bar, its "ready" output, or only its run state (a loop
// that holds the interpreter lock may keep the output from coming).
enum class Busy { InInput, PrintedReady, Running, WarmingUpCompletion };
enum class Quit { ClosingTheWindow, Terminated };

struct QuitCase {
    const char* name;
    const char* script;
    Busy busy;
    Quit quit;
};

const QuitCase quitCases[] = {
    {"input", "print('ready')\nname = input('name? ')\n", Busy::InInput, Quit::ClosingTheWindow},
    {"input, SIGTERM", "print('ready')\nname = input('name? ')\n", Busy::InInput, Quit::Terminated},
    {"sleep", "import time\nprint('ready')\ntime.sleep(600)\n", Busy::PrintedReady, Quit::ClosingTheWindow},
    // The built-in sum runs its loop in C and never lets go of the interpreter lock.
    {"C loop", "print('ready')\nsum(range(10 ** 15))\n", Busy::Running, Quit::ClosingTheWindow},
    {"numpy", "import numpy\na = numpy.ones((3000, 3000))\nprint('ready')\nwhile True:\n    a @ a\n",
     Busy::PrintedReady, Quit::ClosingTheWindow},
    {"own thread", "import threading, time\nthreading.Thread(target=time.sleep, args=(600,)).start()\nprint('ready')\n",
     Busy::PrintedReady, Quit::ClosingTheWindow},
    {"completion warm-up", "x = 1\n", Busy::WarmingUpCompletion, Quit::ClosingTheWindow},
    // A thread of the script keeps OpenSSL busy, whose exit-time clean-up would free what it uses.
    {"OpenSSL thread",
     "import ssl, threading\n"
     "def contexts_for_ever():\n    while True:\n        ssl.create_default_context()\n"
     "threading.Thread(target=contexts_for_ever).start()\nprint('ready')\n",
     Busy::PrintedReady, Quit::ClosingTheWindow},
};

// The name of the environment variable that makes this program the app of one case.
constexpr const char* caseVariable = "TIDEWELL_QUIT_CASE";
constexpr const char* typed = "# typed";

qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Waits until the script of `screen` is busy as the case has it.
bool waitBusy(PyCodeView* screen, Busy busy)
{
    const auto running = [&] { return screen->isScriptRun(); };
    const auto console = [&] { return screen->consoleView()->textView()->text(); };
    switch (busy) {
    case Busy::InInput:
        return QTest::qWaitFor([&] { return screen->toolbarEx() && screen->toolbarEx()->isVisible(); }, 60000);
    case Busy::PrintedReady:
    case Busy::Running:
        if (!QTest::qWaitFor([&] { return running() && (busy == Busy::Running || console().contains("ready")); }, 60000))
            return false;
        QTest::qWait(500); // well into what comes after
        return true;
    case Busy::WarmingUpCompletion:
        return true;
    }
    return false;
}

// The app side of one case: launch, open busy.py, run it until busy, type, quit.
void runCase(const QuitCase& c)
{
    freshHome();
    writeFile(documents() + "/busy.py", c.script);
    installScreenRouting();
    installToolPopovers();
    static QByteArray executable = QFile::encodeName(QStringLiteral(TIDEWELL_BUNDLE_DIR "/Tidewell"));
    static char* arguments[] = {executable.data(), nullptr};
    tidewell::startInterpreter(1, arguments);

    launch([&](kit::Application& app) {
        DocumentTableView* browser = rootBrowser(app);
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tapRowNamed(browser, "busy.py"); }, 10000));
        PyCodeView* screen = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            auto* container = qobject_cast<PyNavThemeView*>(browser->presentedViewController());
            screen = container ? qobject_cast<PyCodeView*>(container->topViewController()) : nullptr;
            return screen && screen->runBarButtonItem()->view() && screen->runBarButtonItem()->view()->isVisible();
        }, 10000));
        if (c.busy != Busy::WarmingUpCompletion) {
            QTest::mouseClick(screen->runBarButtonItem()->view(), Qt::LeftButton);
            ASSERT_TRUE(waitBusy(screen, c.busy)) << screen->consoleView()->textView()->text().toStdString();
        }

        // Typing at the end of the text; the last letters ask for completions.
        kit::TextView* inner = screen->editorView()->textView()->textView();
        ASSERT_TRUE(inner->becomeFirstResponder());
        QTest::keyClick(inner, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(inner, QString::fromLatin1(typed));
        QTest::keyClick(inner, Qt::Key_Return);
        QTest::keyClicks(inner, "pri");

        std::printf("quitting at %lld\n", static_cast<long long>(monotonicNs()));
        std::fflush(stdout);
        if (c.quit == Quit::Terminated) {
            ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !app.window()->isVisible(); }, 5000));
        } else {
            app.window()->close();
        }
    });
}

} // namespace

// Run only as the app of one case, in the process that the test below starts.
TEST(QuitWhileBusy, AppOfOneCase)
{
    const QByteArray index = qgetenv(caseVariable);
    if (index.isEmpty())
        GTEST_SKIP() << "the app side of a case; the test below starts it";
    runCase(quitCases[index.toInt()]);
}

TEST(QuitWhileBusy, TheAppEndsAtOnceAndKeepsWhatWasTyped)
{
    for (size_t i = 0; i < std::size(quitCases); ++i) {
        const QuitCase& c = quitCases[i];
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(caseVariable), QString::number(i));
        environment.insert(QStringLiteral("TIDEWELL_HOME"), home.path());
        QProcess app;
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=QuitWhileBusy.AppOfOneCase")});
        ASSERT_TRUE(app.waitForStarted(10000));
        // Launching and running take their time on a loaded machine; quitting must not.
        const bool ended = app.waitForFinished(180000);
        const qint64 endedNs = monotonicNs();
        if (!ended) {
            app.kill();
            app.waitForFinished(5000);
        }
        const QString output = QString::fromUtf8(app.readAllStandardOutput());
        ASSERT_TRUE(ended) << "the app never ended:\n" << output.toStdString();

        const qsizetype mark = output.indexOf(QStringLiteral("quitting at "));
        ASSERT_GE(mark, 0) << output.toStdString();
        const qint64 quittingNs = output.mid(mark + 12).section(u'\n', 0, 0).toLongLong();
        const double seconds = double(endedNs - quittingNs) / 1e9;
        std::printf("%s: ended %.2f s after quitting\n", c.name, seconds);
        EXPECT_LT(seconds, 5.0) << "quitting waited";
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        EXPECT_TRUE(readFile(home.path() + "/Documents/busy.py").contains(typed)) << "what was typed is saved";
    }
}
