// The launched app loads the web engine only when it first shows a web page, and that first page,
// made with the window long on display, shows.
#include "LaunchHarness.h"

#include "Doc/PyWebView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/Web/WebView.h"

#include <QImage>

using namespace documentstest;
using namespace launchtest;

namespace {

bool webEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

} // namespace

TEST(Launch, TheWebEngineWaitsForTheFirstPageWhichThenShows)
{
    freshHome();
    writeFile(documents() + "/page.html",
              "<html><head><title>A late page</title></head><body style='background: rgb(200, 30, 60)'></body></html>");

    launch([&](kit::Application& app) {
        DocumentTableView* browser = rootBrowser(app);
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser->tableView()->numberOfRows(0) == 4; }, 10000));
        QTest::qWait(200);
        EXPECT_FALSE(webEngineLoaded());

        ASSERT_TRUE(testtaps::tapRowNamed(browser, QStringLiteral("page.html")));
        PyWebView* preview = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            auto* container = qobject_cast<kit::NavigationController*>(browser->presentedViewController());
            preview = container ? qobject_cast<PyWebView*>(container->topViewController()) : nullptr;
            return preview && preview->webView() && preview->webView()->isVisible();
        }, 10000));
        EXPECT_TRUE(webEngineLoaded());

        kit::WebView* web = preview->webView();
        EXPECT_TRUE(QTest::qWaitFor([&] { return web->title() == QStringLiteral("A late page"); }, 30000));
        // The page's colour reaches the screen, in the middle of the view.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QImage shown = web->grab().toImage();
            return shown.pixelColor(shown.rect().center()) == QColor(200, 30, 60);
        }, 30000));
        EXPECT_EQ(preview->title(), QStringLiteral("page.html"));
    });
}
