// The web view: local previews limited to their folder, PDF previews, remote pages and their titles.
#include "BuiltBundle.h"
#include "LocalTestServer.h"
#include "WebTestSupport.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace webtest;

namespace {

// Loads local files and served pages into a web view and judges each load by its loadFinished
// signal, then by what the page or the PDF document reports. The signal spy is made before the
// load starts, and waitForLoad takes one result from it, so one spy can follow several loads in
// turn. For local files the second argument of loadFileURL is the folder the page may read; an
// image's natural width tells whether a file was really read. Remote pages come from a small
// server started for each test, and the last test covers files that are refused with a signal of
// their own.
class LocalPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        folder = work.filePath("Documents/lesson");
        outside = work.filePath("outside");
        QDir().mkpath(folder + "/pics");
        QDir().mkpath(outside);
        // The widths 7, 11 and 13 all differ and none is 0, so a width tells which picture loaded,
        // and 13 would mean that the outside one was read.
        writeImage(folder + "/beside.png", 7, 5);
        writeImage(folder + "/pics/nested.png", 11, 3);
        writeImage(outside + "/secret.png", 13, 2);
        // Both links have a path inside the folder but lead out of it, one to a file and one to a
        // directory, so comparing path text alone would let them through.
        QFile::link(outside + "/secret.png", folder + "/link.png");
        QFile::link(outside, folder + "/door");
    }

    // Loads a page of the folder that shows one image at `src` and answers the image's natural width
    // (0: it did not load).
    int widthOfImage(const QString& src)
    {
        writeFile(folder + "/page.html",
                  "<html><head><title>Lesson page</title></head><body><img id='picture' src='" + src.toUtf8()
                      + "'></body></html>");
        // A new view for each source, so no picture or page of an earlier case can affect the
        // answer.
        kit::WebView view;
        view.resize(400, 300);
        view.show();
        QSignalSpy finished(&view, &kit::WebView::loadFinished);
        view.loadFileURL(QUrl::fromLocalFile(folder + "/page.html"), QUrl::fromLocalFile(folder));
        // A page finishes loading successfully even when its image is missing or refused, which is
        // why the width is asked for afterwards.
        EXPECT_TRUE(waitForLoad(finished));
        return evaluate(view, "document.getElementById('picture').naturalWidth").toInt();
    }

    QTemporaryDir work;
    QString folder, outside;
};

TEST_F(LocalPreviewTest, APageReadsTheFilesOfItsFolderOnly)
{
    const QString schemeOutside = kit::LocalFileScheme::urlForFile(outside + "/secret.png").toString();
    struct Case {
        QString src;
        int expectedWidth;
    };
    // The outside addresses lead to a picture that exists, so 0 means refused and not missing:
    // from Documents/lesson, two steps up and then outside reach secret.png. The third case also
    // goes up a level but ends inside the folder, so it must load.
    const Case cases[] = {
        {"beside.png", 7},
        {"pics/nested.png", 11},
        {"./pics/../beside.png", 7},
        {"../../outside/secret.png", 0},
        {"%2e%2e/%2e%2e/outside/secret.png", 0},
        {"link.png", 0},
        {"door/secret.png", 0},
        {QUrl::fromLocalFile(outside + "/secret.png").toString(), 0},
        {schemeOutside, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src.toStdString());
        EXPECT_EQ(widthOfImage(c.src), c.expectedWidth);
    }
}

TEST_F(LocalPreviewTest, AFileOutsideTheGrantedFolderDoesNotLoad)
{
    // The file is really there, so the failed load comes from the folder limit.
    writeFile(outside + "/other.html", "<html><body><p id='here'>outside</p></body></html>");
    kit::WebView view;
    QSignalSpy finished(&view, &kit::WebView::loadFinished);
    view.loadFileURL(QUrl::fromLocalFile(outside + "/other.html"), QUrl::fromLocalFile(folder));
    EXPECT_FALSE(waitForLoad(finished));
    // A failed load must also leave none of the file's content in the page.
    EXPECT_FALSE(evaluate(view, "document.getElementById('here') !== null").toBool());
}

TEST_F(LocalPreviewTest, AnImageFileIsShown)
{
    kit::WebView view;
    QSignalSpy finished(&view, &kit::WebView::loadFinished);
    view.loadFileURL(QUrl::fromLocalFile(folder + "/beside.png"), QUrl::fromLocalFile(folder));
    ASSERT_TRUE(waitForLoad(finished));
    EXPECT_FALSE(view.isShowingPdf());
    // The engine wraps a bare image in a page of its own; the condition gives 0 instead of a
    // script error if that page has no image.
    EXPECT_EQ(evaluate(view, "document.images.length ? document.images[0].naturalWidth : 0").toInt(), 7);
}

TEST_F(LocalPreviewTest, TextFilesOfAnyKindShowAsText)
{
    for (const QString& name : {QString("table.csv"), QString("big_script.py"), QString("notes.txt")}) {
        SCOPED_TRACE(name.toStdString());
        writeFile(folder + "/" + name, "first,line\nprint('shown')\n");
        kit::WebView view;
        QSignalSpy finished(&view, &kit::WebView::loadFinished);
        view.loadFileURL(QUrl::fromLocalFile(folder + "/" + name), QUrl::fromLocalFile(folder));
        ASSERT_TRUE(waitForLoad(finished));
        // The text is looked for in the body as shown, so a load that succeeds but leaves the page
        // blank still fails here.
        EXPECT_TRUE(evaluate(view, "document.body ? document.body.innerText : ''").toString().contains("print('shown')"));
    }
}

void writePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        // The writer starts with a page already open. For 2 pages newPage runs once; calling it in
        // the first round too would give 3.
        if (i > 0)
            writer.newPage();
        painter.drawText(100, 100, QStringLiteral("Page %1").arg(i + 1));
    }
}

TEST_F(LocalPreviewTest, APdfFileIsShownWithQtPdf)
{
    // The upper-case extension checks that a PDF is recognised whatever the case of its name.
    writePdf(folder + "/Notes.PDF", 2);
    writePdf(outside + "/hidden.pdf", 1);
    kit::WebView view;
    view.resize(400, 500);
    view.show();
    QSignalSpy finished(&view, &kit::WebView::loadFinished);

    view.loadFileURL(QUrl::fromLocalFile(folder + "/Notes.PDF"), QUrl::fromLocalFile(folder));
    ASSERT_TRUE(waitForLoad(finished));
    ASSERT_TRUE(view.isShowingPdf());
    // The document must already be readable when loadFinished arrives, since nothing waits for it
    // after that.
    EXPECT_EQ(view.pdfDocument()->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(view.pdfDocument()->pageCount(), 2);

    view.loadFileURL(QUrl::fromLocalFile(outside + "/hidden.pdf"), QUrl::fromLocalFile(folder));
    // The folder limit holds for PDF files as well, although Qt PDF shows them and not the web
    // engine.
    EXPECT_FALSE(waitForLoad(finished));

    // The same view goes back to pages.
    view.loadFileURL(QUrl::fromLocalFile(folder + "/beside.png"), QUrl::fromLocalFile(folder));
    ASSERT_TRUE(waitForLoad(finished));
    EXPECT_FALSE(view.isShowingPdf());
}

// Writes its pages and routes first and starts the server last, because the routes file is handed
// over at the start. The server is declared after the folder, so it is destroyed first and never
// outlives the files it serves.
class RemotePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(served.isValid());
        // The script changes the title 300 ms after it runs, so the view has to report a change on
        // a page it already shows.
        writeFile(served.filePath("titled.html"),
                  "<html><head><title>First title</title></head><body>"
                  "<script>setTimeout(function () { document.title = 'Second title'; }, 300);</script>"
                  "</body></html>");
        writeFile(served.filePath("untitled.html"), "<html><body>no title here</body></html>");
        writeFile(served.filePath("routes.json"), R"({"/never": {"delay": 30, "body": "late"}})");
        server = std::make_unique<LocalTestServer>(served.path(), served.filePath("routes.json"));
        ASSERT_TRUE(server->isRunning());
    }

    QTemporaryDir served;
    std::unique_ptr<LocalTestServer> server;
};

TEST_F(RemotePageTest, TitleChangesAreReported)
{
    kit::WebView view;
    QStringList titles;
    QObject::connect(&view, &kit::WebView::titleChanged, [&](const QString& title) { titles << title; });
    QSignalSpy finished(&view, &kit::WebView::loadFinished);

    view.load(server->url("/titled.html"));

    ASSERT_TRUE(waitForLoad(finished));
    // The second title may come after the load has finished, so it gets a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return titles.contains("Second title"); }));
    EXPECT_EQ(titles.indexOf("First title") < titles.indexOf("Second title"), true) << titles.join('|').toStdString();
    EXPECT_EQ(view.title(), "Second title");
}

TEST_F(RemotePageTest, APageWithoutTitleHasNone)
{
    kit::WebView view;
    QSignalSpy finished(&view, &kit::WebView::loadFinished);
    view.load(server->url("/untitled.html"));
    ASSERT_TRUE(waitForLoad(finished));
    // A page without a title reports an empty one, not its address or file name.
    EXPECT_EQ(view.title(), QString());
}

TEST_F(RemotePageTest, ASlowLoadIsStoppedAtItsTimeout)
{
    kit::WebView view;
    QSignalSpy finished(&view, &kit::WebView::loadFinished);
    // The limit belongs to this one load. Reaching it must end the load as a failure, well before
    // the delayed reply comes.
    view.load(server->url("/never"), std::chrono::seconds(1));
    EXPECT_FALSE(waitForLoad(finished));
}

} // namespace

TEST(WebViewFiles, AFileTheEngineCannotShowIsToldAndNotDownloaded)
{
    QTemporaryDir work;
    const struct {
        const char* name;
        QByteArray bytes;
        bool shown;
    } cases[] = {
        {"report.docx", QByteArray("PK\x03\x04", 4) + QByteArray(200, '\x01'), false},
        {"old.doc", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0'), false},
        {"table.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(200, '\x02'), false},
        {"data.bin", QByteArray(2 << 20, '\x07'), false},
        {"notes.txt", "plain words\n", true},
    };
    // One view goes through all the cases, so the text file at the end also shows that it still
    // works after four refusals.
    kit::WebView view;
    view.resize(400, 300);
    view.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = work.filePath(c.name);
        writeFile(path, c.bytes);
        // New spies in each round, so the counts below belong to this file alone.
        QSignalSpy refused(&view, &kit::WebView::fileCannotBeShown);
        QSignalSpy finished(&view, &kit::WebView::loadFinished);
        view.loadFileURL(QUrl::fromLocalFile(path), QUrl::fromLocalFile(work.path()));
        if (c.shown) {
            EXPECT_TRUE(waitForLoad(finished));
            EXPECT_TRUE(refused.isEmpty());
        } else {
            // A refused file is awaited through its own signal; loadFinished is not looked at in
            // this branch.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !refused.isEmpty(); }, 20000));
            EXPECT_EQ(refused.size(), 1);
            // The signal carries the plain file path, not the file URL that was passed to the
            // load.
            EXPECT_EQ(refused.first().first().toString(), path);
        }
    }
}
