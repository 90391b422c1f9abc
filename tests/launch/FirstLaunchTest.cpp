// The first launch covers the document browser with the launch scene until the tutorial service
// answers (or the fetches run out); later launches list at once.
#include "LaunchHarness.h"

#include "Doc/LaunchScene.h"
#include "LocalTestServer.h"

#include <QElapsedTimer>
#include <QTcpServer>

using namespace launchtest;

namespace {

void firstLaunch()
{
    freshHome();
    kit::UserDefaults::standard().removeObject(FirstLaunchWait::launchedKey);
}

// What one launch saw of the wait: whether the scene covered the browser, and for how long.
struct Wait {
    bool sceneShown = false;
    bool listed = false;
    qint64 sceneMs = 0;
};

Wait launchAndWatch()
{
    Wait seen;
    launch([&](kit::Application& app) {
        DocumentTableView* browser = rootBrowser(app);
        ASSERT_NE(browser, nullptr);
        QElapsedTimer clock;
        clock.start();
        seen.sceneShown = qobject_cast<LaunchScene*>(browser->presentedViewController()) != nullptr;
        if (seen.sceneShown) {
            EXPECT_EQ(browser->presentedViewController()->modalPresentationStyle(),
                      kit::ModalPresentationStyle::FullScreen);
            EXPECT_TRUE(browser->dataset().isEmpty()); // this appearance lists nothing
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return browser->presentedViewController() == nullptr; }, 20000));
        seen.sceneMs = clock.elapsed();
        seen.listed = QTest::qWaitFor([&] { return browser->tableView()->numberOfRows(0) == 3; }, 5000);
    });
    return seen;
}

// A first launch against a service on `port` that gives no answer: the scene stays for the whole wait
// of four ticks (three fetches a second apart, then the last tick) and goes at its end.
void expectTheWaitRunsOut(quint16 port)
{
    qputenv("TIDEWELL_TUTORIAL_SERVICE", QStringLiteral("http://127.0.0.1:%1").arg(port).toUtf8());
    FirstLaunchWait::setTickCountForTesting(4);
    firstLaunch();
    const Wait seen = launchAndWatch();
    FirstLaunchWait::setTickCountForTesting(20);
    EXPECT_TRUE(seen.sceneShown);
    EXPECT_TRUE(seen.listed);
    EXPECT_GE(seen.sceneMs, 2500);
    EXPECT_LT(seen.sceneMs, 6000);
}

} // namespace

TEST(FirstLaunch, TheSceneGoesAtTheServicesFirstAnswerAndTheFolderIsListed)
{
    LocalTestServer service(QStringLiteral(TIDEWELL_SOURCE_DIR "/tools/tutorial/tutorial_service.py"), QStringList{});
    ASSERT_TRUE(service.isRunning());
    qputenv("TIDEWELL_TUTORIAL_SERVICE", service.address().toUtf8());
    firstLaunch();
    const Wait seen = launchAndWatch();
    EXPECT_TRUE(seen.sceneShown);
    EXPECT_TRUE(seen.listed);
    EXPECT_LT(seen.sceneMs, 3000);
    EXPECT_EQ(service.requests().count(QStringLiteral("/index.htm")), 1);
    EXPECT_EQ(kit::UserDefaults::standard().stringForKey(FirstLaunchWait::launchedKey), FirstLaunchWait::launchedKey);
}

TEST(FirstLaunch, WithoutAnAnswerTheSceneStaysUntilTheFetchesRunOut)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    expectTheWaitRunsOut(port);
}

TEST(FirstLaunch, AServiceThatNeverAnswersEndsTheWaitOnTime)
{
    QTcpServer silent; // connections are taken, and no reply ever comes
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    expectTheWaitRunsOut(silent.serverPort());
}

TEST(FirstLaunch, ALaterLaunchSkipsTheWait)
{
    freshHome(); // launched before
    qputenv("TIDEWELL_TUTORIAL_SERVICE", "http://127.0.0.1:1");
    const Wait seen = launchAndWatch();
    EXPECT_FALSE(seen.sceneShown);
    EXPECT_TRUE(seen.listed);
}
