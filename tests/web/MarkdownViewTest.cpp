// The Markdown page view: GFM rendered in the bundle's template, completion, link handler, base address.
#include "LocalTestServer.h"
#include "WebTestSupport.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Web/MarkdownView.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <QTemporaryDir>
#include <QWebEngineView>

using namespace webtest;

namespace {

// Drives a Markdown view inside a shown widget and checks the page from within, by running
// JavaScript in it and comparing what the document answers. Usually loadAndWait hands over the
// text and blocks until the completion runs, then js reads the page or clickLink sends it a mouse
// click. Link handlers are set before the load, and what they return decides whether a click
// leaves the page. Links are addressed by their order in the text, so adding one to this sample
// shifts the numbers the tests use.
const char* const kLesson = R"(# Lesson 1

Some **bold** text and ~~old~~ words.

| name | value |
|------|-------|
| a    | 1     |
| b    | 2     |

- [x] done
- [ ] to do

See https://example.org/docs and [the first step](step1.py) or [the second](code/step2.py).
)";

// GoogleTest builds a new fixture for each test, so no page or link handler carries over from one
// test to the next.
class MarkdownViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the view is made, so the bundle path is in place whenever the view looks up
        // its template.
        kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
        view = std::make_unique<kit::MarkdownView>();
        view->resize(600, 800);
        view->show();
    }

    // Loads `markdown` and waits for the view's completion.
    void loadAndWait(const QString& markdown)
    {
        // The load ends in a callback, so the wait has to run the event loop. A failed ASSERT
        // leaves only this helper: the failure is recorded and the calling test goes on.
        bool completed = false;
        view->load(markdown, [&] { completed = true; });
        ASSERT_TRUE(waitUntil([&] { return completed; }));
    }

    QVariant js(const QString& script) { return evaluate(*view->webView(), script); }

    // Clicks the n-th link of the page with the mouse, as a user would.
    void clickLink(int n)
    {
        // The rectangle is relative to the visible part of the page, so the link must be scrolled
        // into view first. A link with left 20 and width 60 is clicked at x = 50.
        const QVariantList box = js(QString("(function () { const r = document.links[%1].getBoundingClientRect();"
                                            " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                                        .arg(n))
                                     .toList();
        // A script that gives no pair, for instance because n is past the last link, stops here
        // before box[0] and box[1] are read.
        ASSERT_EQ(box.size(), 2);
        auto* web = view->webView()->findChild<QWebEngineView*>();
        ASSERT_NE(web, nullptr);
        // Qt WebEngine takes input in an inner child widget, which it sets as the view's focus
        // proxy; a click sent to the outer view would not reach the page.
        QWidget* target = web->focusProxy() ? web->focusProxy() : web;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(qRound(box[0].toDouble()), qRound(box[1].toDouble())));
    }

    std::unique_ptr<kit::MarkdownView> view;
};

TEST_F(MarkdownViewTest, GitHubMarkdownIsRenderedInTheTemplate)
{
    loadAndWait(kLesson);

    struct Case {
        const char* script;
        QVariant expected;
    };
    // The expected values follow from kLesson. The table has 2 body rows because its header row
    // goes into thead, and the bare address in the last sentence becomes links[0], ahead of the
    // two bracketed links.
    const Case cases[] = {
        {"document.querySelector('h1').textContent", "Lesson 1"},
        {"document.querySelectorAll('table tbody tr').length", 2},
        {"document.querySelector('table td').textContent", "a"},
        {"document.querySelector('del').textContent", "old"},
        {"document.querySelectorAll('input[type=checkbox]').length", 2},
        {"document.querySelector('input[type=checkbox]').checked", true},
        {"document.links[0].href", "https://example.org/docs"},
        {"document.querySelector('article.markdown-body') !== null", true},
        {"getComputedStyle(document.querySelector('th')).fontWeight", "600"}, // the stylesheet applies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Compared as text, so a number that JavaScript returns as a double still equals the int 2
        // written in the table.
        EXPECT_EQ(js(c.script).toString(), c.expected.toString());
    }
}

TEST_F(MarkdownViewTest, RawHtmlAndScriptAddressesAreLeftOut)
{
    loadAndWait("# Page\n\n<script>document.title = 'ran';</script>\n\n<img src=x onerror=\"document.title='ran'\">\n\n"
                "[click](javascript:document.title='ran')\n");
    EXPECT_EQ(js("document.querySelectorAll('script, img').length").toInt(), 0);
    // The link element stays, with an empty href, so links[0] still exists.
    EXPECT_EQ(js("document.links[0].getAttribute('href')").toString(), "");
    // Either the script or the onerror handler would have set this title, so it also shows that
    // neither ran.
    EXPECT_NE(view->webView()->title(), "ran");
}

TEST_F(MarkdownViewTest, TheBaseAddressIsTheTemplateInTheBundle)
{
    const QString templatePath = QString(TIDEWELL_BUNDLE_DIR) + "/markdown/page.html";
    // Checked before any load: the base address does not depend on a page being shown.
    EXPECT_EQ(view->baseURL(), QUrl::fromLocalFile(templatePath));
    loadAndWait(kLesson);
    // Relative links resolve against the template's folder.
    const QString folder = QFileInfo(templatePath).path();
    // The step1.py link becomes markdown/step1.py in the bundle, beside page.html.
    EXPECT_EQ(js("document.links[1].href").toString(), QUrl::fromLocalFile(folder + "/step1.py").toString());
    EXPECT_EQ(js("document.links[2].href").toString(), QUrl::fromLocalFile(folder + "/code/step2.py").toString());
}

TEST_F(MarkdownViewTest, ALinkTheHandlerRefusesKeepsThePage)
{
    QList<QUrl> tapped;
    view->setLinkTapHandler([&](const QUrl& url) {
        tapped << url;
        return false;
    });
    loadAndWait(kLesson);

    clickLink(1);
    ASSERT_TRUE(waitUntil([&] { return !tapped.isEmpty(); }));
    // The predicate is never true, so this simply lets 300 ms of events pass.
    waitUntil([] { return false; }, 300); // a navigation, had it been allowed, would have begun by now

    const QString baseFolder = QFileInfo(view->baseURL().path()).path();
    // Cutting off the template's folder leaves the link as written in kLesson, with a leading
    // slash.
    EXPECT_EQ(tapped.first().path().replace(baseFolder, QString()), "/step1.py");
    EXPECT_EQ(js("document.querySelector('h1').textContent").toString(), "Lesson 1");
    EXPECT_EQ(view->webView()->url(), view->baseURL());
}

TEST_F(MarkdownViewTest, ALinkTheHandlerAcceptsIsFollowed)
{
    QTemporaryDir served;
    writeFile(served.filePath("next.html"), "<html><head><title>Next page</title></head><body>next</body></html>");
    LocalTestServer server(served.path());
    ASSERT_TRUE(server.isRunning());

    QList<QUrl> tapped;
    view->setLinkTapHandler([&](const QUrl& url) {
        tapped << url;
        return true;
    });
    // The text can be built only once the server runs, since its address contains the port the
    // server reported.
    loadAndWait("# Start\n\n[next](" + server.address("/next.html") + ")\n");

    clickLink(0);
    ASSERT_TRUE(waitUntil([&] { return view->webView()->title() == "Next page"; }));
    // One call for one click: neither loading the Markdown page nor arriving at the next one asks
    // the handler again.
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped.first(), server.url("/next.html"));
}

TEST_F(MarkdownViewTest, ALaterLoadReplacesTheEarlierOne)
{
    int firstCompletions = 0;
    bool secondCompleted = false;
    view->load("# One", [&] { ++firstCompletions; });
    // Started before the event loop runs again, so the first load is still pending. Its completion
    // must be dropped, not called late or together with the second.
    view->load("# Two", [&] { secondCompleted = true; });
    ASSERT_TRUE(waitUntil([&] { return secondCompleted; }));
    EXPECT_EQ(firstCompletions, 0);
    EXPECT_EQ(js("document.querySelector('h1').textContent").toString(), "Two");
}

} // namespace

namespace {

TEST_F(MarkdownViewTest, ImagesFromTheNetworkShowAndLocalFilesDoNot)
{
    QTemporaryDir served;
    writeImage(served.filePath("figure.png"), 9, 4);
    LocalTestServer server(served.path());
    ASSERT_TRUE(server.isRunning());

    loadAndWait("# Figures\n\n![remote](" + server.address("/figure.png") + ")\n\n![local](" +
                QUrl::fromLocalFile(served.filePath("figure.png")).toString() + ")\n");

    // Both images name the same file, 9 pixels wide, so only the kind of address can make the
    // difference. The width is read with no further wait, so the completion must come after the
    // remote image has loaded.
    EXPECT_EQ(js("document.images[0].naturalWidth").toInt(), 9);
    EXPECT_EQ(js("document.images[1].naturalWidth").toInt(), 0);
}

} // namespace

namespace {

// A page whose HTML is larger than what the engine takes from memory in one piece (2 MB) shows whole,
// and its relative links still reach the handler as they do on a small page.
TEST_F(MarkdownViewTest, APageOverTwoMegabytesShowsWholeAndItsLinksWork)
{
    QString markdown = "# Long lesson\n\n";
    // Each arg call fills both %1 marks with the same number. A paragraph is about 140 bytes, so
    // 20000 of them make about 2.8 million, above the 2,097,152 asserted below.
    const QString paragraph = QString("Line %1 of a long lesson, with words enough to make the page big. ").repeated(2);
    for (int i = 0; i < 20000; ++i)
        markdown += paragraph.arg(i) + "\n\n";
    markdown += "[the last step](code/last.py)\n";
    ASSERT_GT(markdown.toUtf8().size(), 2 * 1024 * 1024);

    QList<QUrl> tapped;
    view->setLinkTapHandler([&](const QUrl& url) {
        tapped << url;
        return false;
    });
    loadAndWait(markdown);
    EXPECT_EQ(js("document.querySelector('h1').textContent").toString(), "Long lesson");
    // The 20000 numbered paragraphs and the one that holds the link.
    EXPECT_EQ(js("document.querySelectorAll('article.markdown-body p').length").toInt(), 20001);

    // The link is at the very end, and clickLink can only hit what is inside the visible area.
    js("document.links[0].scrollIntoView()");
    clickLink(0);
    ASSERT_TRUE(waitUntil([&] { return !tapped.isEmpty(); }));
    const QString folder = QFileInfo(view->baseURL().path()).path();
    EXPECT_EQ(tapped.first(), QUrl::fromLocalFile(folder + "/code/last.py"));
    EXPECT_EQ(js("document.querySelector('h1').textContent").toString(), "Long lesson");
}

} // namespace

namespace {

// Some texts take cmark-gfm a time that grows with the square of their length (image brackets opened
// and never closed; a page of the tutorial service may hold anything): the window goes on while such
// a page is made, and the page shows in the end.
TEST_F(MarkdownViewTest, ATextSlowToConvertLeavesTheWindowResponsive)
{
    const QString markdown = "# Slow\n\n" + QString("![[]()").repeated(30000);
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    // The ticker shares the thread of the window, so a blocked event loop delays the next tick:
    // standing still for 1500 ms gives a gap of at least 1500 where about 20 is normal.
    QObject::connect(&ticker, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    // Started before the ticker, so the first gap is measured too, including time spent inside the
    // load call itself.
    sinceTick.start();
    ticker.start(20);
    loadAndWait(markdown);
    ticker.stop();
    EXPECT_LT(longestGap, 1000) << "the window stood still while the text was converted";
    EXPECT_EQ(js("document.querySelector('h1').textContent").toString(), "Slow");
}

} // namespace
