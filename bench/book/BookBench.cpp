// Two figures of the Tutorial tab, each printed beside its peer:
// - a book list reply of 1,000 books: parsed on the worker, shown by a table reload on the main thread,
//   from the list's appearance to its first painted rows (aim: under 50 ms), beside the parse alone
//   and python3's json.loads of the same reply;
// - a 2,000-line Markdown page from the chapter-list tap until the page has loaded, beside loading the
//   same HTML straight into a web view (aim: within 1.5 times).
#include "LocalTestServer.h"
#include "WebTestSupport.h"

#include "Book/BookReplies.h"
#include "Book/PyBookView.h"
#include "Book/PyListView.h"
#include "Book/PyPageView.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "Platform/Web/MarkdownView.h"
#include "Platform/Web/WebView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// The reply is built with this many books, and both the parse and the table's row count are
// checked against it.
constexpr int bookCount = 1000;
// Counts passes of the loop in longPage, not lines of text: a heading pass adds three line breaks
// and a code pass four, so the page comes out somewhat longer.
constexpr int pageLines = 2000;
// Keep this odd: benchLongPage alternates between two chapters and then reads back the page left
// showing, which has to be the long one.
constexpr int rounds = 5;

// The same bytes come out on each call, so the file the server sends and the reply parsed in
// benchBookList are equal and their times can be compared.
QByteArray bookListReply()
{
    QJsonArray books;
    for (int id = 1; id <= bookCount; ++id) {
        books.append(QJsonObject{{"bookId", id},
                                 {"bookName", QStringLiteral("Book %1").arg(id)},
                                 {"bookDesc", QStringLiteral("The %1th book of the benchmark.\nIts second line.").arg(id)}});
    }
    return QJsonDocument(QJsonObject{{"ret", "0"}, {"data", books}}).toJson(QJsonDocument::Compact);
}

// Repeats a pattern of 40 passes: a heading at 0, a fenced code block at 20, and lines with bold,
// code and a link between them. Pass 60, for example, has 60 % 40 = 20 and writes a block with
// range(60), while pass 80 starts Section 2.
QByteArray longPage()
{
    QByteArray text = "# A long page\n\n";
    for (int line = 0; line < pageLines; ++line) {
        if (line % 40 == 0)
            text += "\n## Section " + QByteArray::number(line / 40) + "\n\n";
        else if (line % 40 == 20)
            text += "```python\nfor n in range(" + QByteArray::number(line) + "):\n    print(n)\n```\n";
        else
            text += "Line " + QByteArray::number(line) + " with **bold**, `code` and [a link](example" +
                    QByteArray::number(line % 7) + ".py).\n";
    }
    return text;
}

// Sorts its own copy, so callers keep their order. The list must not be empty. Five values give
// index 2 and three give index 1; an even count gives the upper of the two middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Python times itself around json.loads, so starting the interpreter and reading the file don't
// count. It prints the third of five sorted times in milliseconds; if it prints nothing, the
// result is 0.
double pythonParseMs(const QString& file)
{
    QProcess python;
    python.start("/usr/bin/python3", {"-c", "import json, sys, time\n"
                                             "data = open(sys.argv[1], 'rb').read()\n"
                                             "best = []\n"
                                             "for _ in range(5):\n"
                                             "    t = time.perf_counter(); json.loads(data); best.append(time.perf_counter() - t)\n"
                                             "print(sorted(best)[2] * 1000)\n",
                                       file});
    python.waitForFinished(30000);
    return python.readAllStandardOutput().trimmed().toDouble();
}

int benchBookList(LocalTestServer& server, const QString& replyFile)
{
    // Set before any list is created. The /many prefix leads to the 1,000-book route, apart from
    // the book that benchLongPage uses.
    qputenv("TIDEWELL_TUTORIAL_SERVICE", server.address("/many").toUtf8());
    const QByteArray reply = bookListReply();
    std::vector<double> parse;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const auto books = BookReplies::parseBookList(reply);
        // The clock is read before the result is checked, so the check adds nothing to the figure.
        parse.push_back(clock.nsecsElapsed() / 1e6);
        if (!books || books->size() != bookCount)
            return 1;
    }

    std::vector<double> shown;
    for (int round = 0; round < rounds; ++round) {
        // A new window and list each round, so that each one starts empty and asks for the books
        // again.
        kit::Window window;
        auto* list = new PyBookView;
        window.setRootViewController(new kit::NavigationController(list));
        window.resize(420, 800);
        QElapsedTimer clock;
        clock.start();
        window.show(); // the list appears and asks for the books
        const bool painted = webtest::waitUntil([&] { return list->tableView()->numberOfRows(0) == bookCount; }, 10000);
        // The row count shows that the books are in the table, not that they are drawn. repaint()
        // draws at once, so the clock read next includes the painting.
        list->tableView()->viewport()->repaint();
        shown.push_back(clock.nsecsElapsed() / 1e6);
        if (!painted)
            return 1;
    }
    std::printf("book list of %d books (%lld bytes): appearance to first painted rows %.1f ms (median of %d)\n",
                bookCount, static_cast<long long>(reply.size()), median(shown), rounds);
    std::printf("  of which parsing into records on the worker: %.2f ms; python3 json.loads of the same reply: %.2f ms\n",
                median(parse), pythonParseMs(replyFile));
    return 0;
}

int benchLongPage(LocalTestServer& server)
{
    // Replaces the /many address left by benchBookList, and has to come before the reader asks for
    // its book.
    qputenv("TIDEWELL_TUTORIAL_SERVICE", server.address().toUtf8());
    kit::Window window;
    kit::ViewController* home = new kit::ViewController;
    auto* navigation = new kit::NavigationController(home);
    window.setRootViewController(navigation);
    window.resize(800, 900);
    window.show();
    auto* reader = new PyPageView;
    reader->setMBookId(1);
    navigation->pushViewController(reader, false);
    // Waits until both chapters are known and the first, the short page, is current, so that round
    // 0 really changes the page.
    if (!webtest::waitUntil([&] { return reader->dataset().size() == 2 && reader->currentIndex() == 0; }, 20000))
        return 1;

    std::vector<double> tapToShown;
    for (int round = 0; round < rounds; ++round) {
        // Rounds 0, 2 and 4 go to the long page at index 1; rounds 1 and 3 go back to the short
        // one, so each tap loads a different page.
        const qint64 target = round % 2 == 0 ? 1 : 0;
        reader->doDir(reader->chapterBarButtonItem());
        PyListView* list = reader->listView();
        // The chapter list has to be fully on screen before the tap. Its opening stays outside the
        // clock, which starts below.
        if (!webtest::waitUntil([&] { return list->appearance() == kit::ViewController::Appearance::Appeared; }, 10000))
            return 1;
        QElapsedTimer clock;
        clock.start();
        // Calls the row handler directly, as a tap on row target of section 0 would.
        list->didSelectRow(list->tableView(), {0, int(target)});
        if (!webtest::waitUntil([&] { return reader->currentIndex() == target && reader->mIndex() == target; }, 20000))
            return 1;
        // Going back to the short page just prepares the next round, so five rounds give three
        // times.
        if (target == 1)
            tapToShown.push_back(clock.nsecsElapsed() / 1e6);
    }

    // The peer: the HTML the reader showed, loaded straight into a web view of its own.
    QString html;
    bool read = false;
    // toHtml answers later through the callback, which writes to these locals by reference; the
    // wait below keeps the function from going on without the HTML.
    reader->markView()->webView()->page()->toHtml([&](const QString& page) {
        html = page;
        read = true;
    });
    webtest::waitUntil([&] { return read; });
    kit::WebView direct;
    direct.resize(800, 860);
    direct.show();
    std::vector<double> straight;
    for (int round = 0; round < 3; ++round) {
        // Created before the load starts so that its signal can't be missed, and anew each round
        // so that an earlier load doesn't count.
        QSignalSpy finished(&direct, &kit::WebView::loadFinished);
        QElapsedTimer clock;
        clock.start();
        // The reader's own base address makes relative links resolve as they did there.
        direct.loadHTMLString(html, reader->markView()->baseURL());
        if (!webtest::waitForLoad(finished))
            return 1;
        straight.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double page = median(tapToShown);
    const double peer = median(straight);
    std::printf("%d-line page (%lld characters of HTML): chapter-list tap to page loaded %.1f ms (median of %zu)\n",
                pageLines, static_cast<long long>(html.size()), page, tapToShown.size());
    // The ratio is printed but not checked: 150 ms against 100 ms gives 1.50, the edge of the aim,
    // and a higher one still returns 0.
    std::printf("  the same HTML loaded straight into a web view: %.1f ms; ratio %.2f\n", peer, page / peer);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A platform chosen by the caller is kept. This has to be settled before QApplication is
    // constructed, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium, inside Qt WebEngine, refuses to start as root with its sandbox on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir home;
    qputenv("TIDEWELL_HOME", home.path().toUtf8());
    // Qt WebEngine needs shared OpenGL contexts, and the attribute has to be set before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    kit::Bundle::setMainBundlePath(QStringLiteral(TIDEWELL_BUNDLE_DIR));

    QTemporaryDir folder;
    testfiles::writeFile(folder.filePath("many.json"), bookListReply());
    testfiles::writeFile(folder.filePath("long.md"), longPage());
    testfiles::writeFile(folder.filePath("short.md"), "# Short\n\nA short page.\n");
    // Each key is a path with its query, and each body_file names a file in this folder. book.json
    // is written further down, before the server that uses these routes starts.
    testfiles::writeFile(folder.filePath("routes.json"), R"({
        "/many/book.htm?method=book": {"body_file": "many.json", "content_type": "application/json"},
        "/book.htm?method=item&userId=0&bookId=1": {"body_file": "book.json", "content_type": "application/json"}
    })");
    // The page addresses need the server's port: a first server gives it, the second serves the book.
    LocalTestServer probe(folder.path());
    if (!probe.isRunning())
        return 1;
    const QByteArray base = probe.address().toUtf8();
    // The order matters: Short is index 0 and Long is index 1, as benchLongPage expects. Both
    // addresses hold the probe's port, so the probe has to keep running until the end.
    testfiles::writeFile(folder.filePath("book.json"),
                         "{\"ret\": \"0\", \"book\": {\"bookId\": 1, \"bookName\": \"Bench\"}, \"data\": ["
                         "{\"itemName\": \"Short\", \"itemUrl\": \"" + base + "/short.md\"},"
                         "{\"itemName\": \"Long\", \"itemUrl\": \"" + base + "/long.md\"}]}");
    LocalTestServer server(folder.path(), folder.filePath("routes.json"));
    if (!server.isRunning())
        return 1;
    if (benchBookList(server, folder.filePath("many.json")) != 0) {
        std::fprintf(stderr, "the book list never showed\n");
        return 1;
    }
    if (benchLongPage(server) != 0) {
        std::fprintf(stderr, "the long page never showed\n");
        return 1;
    }
    return 0;
}
