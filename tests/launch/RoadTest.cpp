// The main road through the real interpreter: launch, tap hello_word.py in the Documents tab, tap
// Run, read the output in the console.
#include "LaunchHarness.h"

#include "Doc/PyCodeView.h"
#include "Doc/PyConsoleView.h"
#include "Doc/ScreenRouting.h"
#include "Extensions/ConsoleTextView.h"
#include "Main/Startup.h"
#include "Util/CodeUtils.h"

using namespace documentstest;
using namespace launchtest;

TEST(Road, LaunchOpenHelloWordRunAndReadItsOutput)
{
    freshHome();
    // Start-up as main() does it: the interpreter with its loop, the screens' routing, then the UI.
    installScreenRouting();
    static QByteArray executable = QFile::encodeName(QStringLiteral(TIDEWELL_BUNDLE_DIR "/Tidewell"));
    static char* arguments[] = {executable.data(), nullptr};
    tidewell::startInterpreter(1, arguments);

    bool ran = false;
    launch([&](kit::Application& app) {
        DocumentTableView* browser = rootBrowser(app);
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser->tableView()->numberOfRows(0) == 3; }, 10000));
        PyCodeView* screen = openFromBrowser(browser, "hello_word.py");
        ASSERT_NE(screen, nullptr);
        kit::BarButtonItem* run = screen->runBarButtonItem();
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return run->view() && run->view()->isVisible(); }, 10000));
        QTest::mouseClick(run->view(), Qt::LeftButton);
        const bool shown = QTest::qWaitFor(
            [&] { return screen->consoleView()->textView()->text().contains("Hello, world!"); }, 60000);
        EXPECT_TRUE(shown) << screen->consoleView()->textView()->text().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->isScriptRun() && !screen->isClientRun(); }, 60000));
        ran = shown;
    });
    EXPECT_TRUE(ran);
}
