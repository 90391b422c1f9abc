// The web preview: a local page with what lies beside it, a PDF, a remote page whose title it
// follows, an address that is none, and the back button.
#include "BrowserHarness.h"
#include "LocalTestServer.h"
#include "WebTestSupport.h"

#include "Doc/NoPreviewPage.h"
#include "Doc/PyWebView.h"
#include "Platform/UI/OpenURL.h"
#include "Util/FileDocUtils.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>

using namespace documentstest;
using webtest::evaluate;
using webtest::waitUntil;

namespace {

// The folder is created first because QImage::save does not do that. The width of 40 matters: the
// page test tells a loaded picture from a blocked one by it.
void writeImage(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path, "PNG"));
}

// The painter is declared after the writer and so destroyed first, which ends the painting; the
// PDF file is complete when the function returns.
void writePdf(const QString& path)
{
    QPdfWriter writer(path);
    QPainter painter(&writer);
    painter.drawText(100, 100, QStringLiteral("A page"));
}

// A preview presented from a screen in a window, as the browser and the bridge present it.
struct Shown {
    kit::Window window;
    kit::ViewController* opener = new kit::ViewController;
    PyWebView* preview = new PyWebView;
    // Stays null until present() wraps the preview, so a test can set path, address and title on
    // the preview before it is shown.
    kit::NavigationController* container = nullptr;

    Shown()
    {
        kit::Bundle::setMainBundlePath(QStringLiteral(TIDEWELL_BUNDLE_DIR));
        window.setRootViewController(opener);
        window.resize(800, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void present()
    {
        container = new kit::NavigationController(preview);
        opener->present(container, true);
        // webView() is tested for null first, as the view need not exist until the preview is
        // presented. On return the tests may use it without checking again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->webView() && preview->webView()->isVisible(); }, 10000));
    }
};

} // namespace

TEST(Preview, LocalPageShowsTheImageBesideItButNothingFromOutsideAndKeepsItsTitle)
{
    QTemporaryDir dir;
    // This is a sound picture like the one inside, so a width of 0 later means that the page was
    // kept from reading it, not that the file is broken.
    writeImage(dir.path() + "/outside.png");
    writeImage(dir.path() + "/site/pic.png");
    writeFile(dir.path() + "/site/page.html",
              "<html><head><title>The page's own title</title></head><body>"
              "<img id='inside' src='pic.png'><img id='outside' src='../outside.png'></body></html>");
    Shown s;
    s.preview->setPath(dir.path() + "/site/page.html");
    s.preview->setTitle("page.html");
    s.present();
    kit::WebView* web = s.preview->webView();
    auto loaded = [&](const char* id) {
        // complete also becomes true for an image that failed to load, so waiting for it works for
        // both pictures; naturalWidth then tells them apart. The test of i covers the time before
        // the element exists.
        return QStringLiteral("(function(){var i=document.getElementById('%1');return i&&i.complete;})()").arg(id);
    };
    ASSERT_TRUE(waitUntil([&] { return evaluate(*web, loaded("inside")).toBool() && evaluate(*web, loaded("outside")).toBool(); }));
    EXPECT_EQ(evaluate(*web, "document.getElementById('inside').naturalWidth").toInt(), 40);
    EXPECT_EQ(evaluate(*web, "document.getElementById('outside').naturalWidth").toInt(), 0);
    // The page's own title does arrive in the web view, yet the preview keeps the file name it was
    // given. For a remote page the preview follows instead.
    EXPECT_EQ(web->title(), "The page's own title");
    EXPECT_EQ(s.preview->title(), "page.html");
    // The page fills the screen below the bar.
    EXPECT_EQ(web->geometry(), s.preview->safeAreaLayoutFrame());
    // Equal rectangles could both be empty; in a window 600 high this makes sure that the page
    // really has room.
    EXPECT_GT(web->height(), 400);
}

TEST(Preview, PdfIsShown)
{
    QTemporaryDir dir;
    writePdf(dir.path() + "/doc.pdf");
    Shown s;
    s.preview->setPath(dir.path() + "/doc.pdf");
    s.preview->setTitle("doc.pdf");
    s.present();
    EXPECT_TRUE(waitUntil([&] { return s.preview->webView()->isShowingPdf(); }));
    EXPECT_EQ(s.preview->title(), "doc.pdf");
}

TEST(Preview, RemotePageTitleFollowsThePage)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/index.html",
              "<html><head><title>First</title></head><body>hello</body></html>");
    // The server is declared after the folder it serves, so it is stopped before the folder is
    // removed.
    LocalTestServer server(dir.path());
    ASSERT_TRUE(server.isRunning());
    Shown s;
    s.preview->setUrlString(server.address("/index.html"));
    s.present();
    ASSERT_TRUE(waitUntil([&] { return s.preview->title() == "First"; }));
    // The title is changed by script without a new load, so the preview has to follow title
    // changes and not just read the title when loading ends.
    evaluate(*s.preview->webView(), "document.title = 'Second'");
    EXPECT_TRUE(waitUntil([&] { return s.preview->title() == "Second"; }));
}

TEST(Preview, AnAddressThatDoesNotParseLoadsNothing)
{
    Shown s;
    // The blank in the host name makes this no valid URL.
    s.preview->setUrlString("http://exa mple.com/<bad>");
    s.present();
    // That nothing loads cannot be waited for, so a fixed pause gives a wrong load time to begin.
    QTest::qWait(200);
    EXPECT_TRUE(s.preview->webView()->url().isEmpty());
    // Even with nothing to show, the user needs the button that leads back.
    EXPECT_NE(s.preview->navigationItem()->leftBarButtonItem(), nullptr);
}

TEST(Preview, BackButtonClosesThePreview)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/a.html", "<p>a</p>");
    Shown s;
    s.preview->setPath(dir.path() + "/a.html");
    s.present();
    kit::BarButtonItem* back = s.preview->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->image().has_value());
    EXPECT_TRUE(back->title().isEmpty());
    EXPECT_EQ(s.preview->navigationItem()->rightBarButtonItem(), nullptr);
    ASSERT_NE(back->view(), nullptr);
    QTest::mouseClick(back->view(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.opener->presentedViewController() == nullptr; }, 10000));
}

// Office documents and large binary files: the preview says it cannot show them, names the file with
// its size and hands it to the default application.
TEST(Preview, AFileTheWebViewCannotShowOffersTheDefaultApplication)
{
    // The sizes are 304, 608 and 1048577 bytes. The last is one byte above a mebibyte, the size
    // from which the browser sends a file to the preview instead of the code screen.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"report.docx", QByteArray("PK\x03\x04", 4) + QByteArray(300, '\x01')},
        {"budget.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0')},
        {"model.bin", QByteArray(1048577, '\x07')},
    };
    QList<QUrl> opened;
    bool accepts = false;
    // The handler stands in for the desktop: it notes each address and answers with accepts, so
    // that no real application is started and the test decides whether opening succeeds.
    kit::setURLHandler("file", [&](const QUrl& url) {
        opened << url;
        return accepts;
    });
    for (const auto& c : cases) {
        // Adds the file name to any failure message from this round of the loop.
        SCOPED_TRACE(c.name);
        Browser b;
        const QString path = b.folder + "/" + c.name;
        writeFile(path, c.bytes);
        b.relist();
        b.tapRow(c.name);
        auto* container = qobject_cast<kit::NavigationController*>(b.waitForPresented());
        ASSERT_NE(container, nullptr);
        auto* preview = qobject_cast<PyWebView*>(container->topViewController());
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(waitUntil([&] { return preview->noPreviewPage() && preview->noPreviewPage()->isVisible(); }));
        NoPreviewPage* page = preview->noPreviewPage();
        EXPECT_FALSE(preview->webView()->isVisible());
        EXPECT_EQ(page->geometry(), preview->safeAreaLayoutFrame());
        QStringList texts;
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (label->isVisible())
                texts << label->text();
        }
        // Three labels are visible at first: the notice, the name and the size. The note label
        // must still be hidden, or its text would appear here too.
        EXPECT_EQ(texts, (QStringList{text("preview_cannot"), c.name, FileDocUtils::getSize(c.bytes.size())}));

        // Nothing takes it: the page says so; then the default application does.
        opened.clear();
        accepts = false;
        // The handler runs within the click, so the note can be checked at once without waiting.
        QTest::mouseClick(page->openButton(), Qt::LeftButton);
        EXPECT_TRUE(page->noteLabel()->isVisible());
        EXPECT_TRUE(page->noteLabel()->text().contains(c.name));
        accepts = true;
        QTest::mouseClick(page->openButton(), Qt::LeftButton);
        // A successful attempt has to take back the note left by the failed one.
        EXPECT_FALSE(page->noteLabel()->isVisible());
        // Both clicks hand over the same file address; the refused one counts too, since the
        // handler notes it before answering.
        EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
        container->dismiss(false);
        EXPECT_TRUE(b.waitUntilNothingPresented());
    }
    // The handler refers to opened and accepts, which end with this test, so it is taken out
    // before they do.
    kit::setURLHandler("file", {});
}
