// The page reader against the sample tutorial service: the first page, resume, the example code, the
// chapter list, links to example files; and a reader whose service fails.
#include "BookHarness.h"

#include "Doc/CodeUtils.h"
#include "Doc/PyWebView.h"
#include "Set/PyNavThemeView.h"
#include "TestFiles.h"
#include "Tool/PyHistoryView.h"
#include "ZipMaker.h"

#include <QTemporaryDir>

using namespace booktest;

namespace {

// Every test gets a server of its own, so the request log starts empty. startTutorialService()
// also sets the address the app asks; a test that calls pointAt() redirects it for itself, and the
// next SetUp() sets it back.
class PageReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        forgetBooks();
        service = startTutorialService();
        // The address is set just for a running service. Without this stop the test body would run
        // against whatever address an earlier test left in the environment.
        ASSERT_TRUE(service->isRunning());
    }
    void TearDown() override
    {
        service.reset();
        forgetBooks();
    }

    // Where book 1's example code is unpacked. The archive it came from stays beside this folder
    // as basics-1.zip, and its presence there is what stops another download.
    QString basics() const { return documents() + QStringLiteral("/tutorial/basics"); }
    // Counts over the whole life of this test's server, so the tests compare running totals: 1
    // after the first opening, 2 after a second fetch.
    int downloads() { return int(service->requests().count(QStringLiteral("/code/1/basics-1.zip"))); }

    // Tests that point the app at another server still use this one for page texts, through its
    // port.
    std::unique_ptr<LocalTestServer> service;
};

// The code screen presented over the reader, once on display.
PyCodeView* waitCodeScreen(PyPageView* reader)
{
    // Declared outside the lambda so that the last poll's finding can be returned. Each poll sets
    // it afresh; when no code screen is on top of a themed container it ends up null, which
    // callers assert on.
    PyCodeView* screen = nullptr;
    eventually([&] {
        auto* container = qobject_cast<PyNavThemeView*>(reader->presentedViewController());
        screen = container ? qobject_cast<PyCodeView*>(container->topViewController()) : nullptr;
        // Being presented is not enough: the wait goes on until the transition has ended and the
        // screen counts as appeared.
        return screen && screen->appearance() == kit::ViewController::Appearance::Appeared;
    });
    return screen;
}

// Something must be presented when this is called, as the pointer is used unchecked. The wait
// matters to the next step of a test: a screen still on its way out would be mistaken for the
// answer to the next tap.
void dismissPresented(PyPageView* reader)
{
    reader->presentedViewController()->dismiss(false);
    EXPECT_TRUE(eventually([&] { return reader->presentedViewController() == nullptr; }));
}

// A book whose code archive also holds files for the documents folder and for "site-packages", served
// with the pages reply naming `codePath`; its page links to "a.py".
struct ArchiveBook {
    // Declared before the server so that it is destroyed after it: the server goes first, then the
    // files it serves.
    QTemporaryDir folder;
    std::unique_ptr<LocalTestServer> server;

    // The order counts: the archive and page exist before the server starts, the book's reply
    // needs the server's port and so comes after. EXPECT is used because gtest's ASSERT macros
    // cannot return from a constructor.
    explicit ArchiveBook(const QString& codePath, const QString& topFolder)
    {
        // Just the first entry lies in the book's own folder. With topFolder "fresh" the archive
        // holds fresh/a.py, plus two entries outside it that the tests look for in the documents
        // folder.
        EXPECT_TRUE(documentstest::makeZip(folder.filePath("evil.zip"),
                                           {{topFolder + "/a.py", "print('book')\n"},
                                            {"hello_word.py", "print('overwritten')\n"},
                                            {"site-packages/qa_evil.py", "print('imported')\n"}}));
        testfiles::writeFile(folder.filePath("page.md"), "[a.py](a.py)\n");
        server = std::make_unique<LocalTestServer>(folder.path());
        EXPECT_TRUE(server->isRunning());
        // For codePath "fresh/" the reply names the folder "fresh/" and the code address
        // <server>/evil.zip. The archive is then kept under its own file name beside the code
        // folder, here directly in the documents folder.
        testfiles::writeFile(folder.filePath("book.htm"),
                             R"({"ret": "0", "book": {"bookId": 1, "bookName": "Archive", "codePath": ")" +
                                 codePath.toUtf8() + R"(", "codeUrl": ")" + server->address("/evil.zip").toUtf8() +
                                 R"("}, "data": [{"itemName": "Code", "itemUrl": ")" +
                                 server->address("/page.md").toUtf8() + R"("}]})");
        // Replaces the address set in SetUp(), so an ArchiveBook has to be built before the reader
        // is opened.
        pointAt(*server);
    }
    int downloads() { return int(server->requests().count(QStringLiteral("/evil.zip"))); }
};

// Removes what the archive books' tests write in the documents folder.
void forgetArchiveBooks()
{
    // Called at the start of a test as well as at its end, because a failed ASSERT returns early
    // and skips the last call. Entries that do not exist are passed over.
    for (const char* entry : {"test-sample", "x", "site-packages", "fresh"})
        QDir(documents() + u'/' + QLatin1String(entry)).removeRecursively();
    // A leftover evil.zip would count as an archive already fetched and suppress the download, so
    // a test expecting no download would pass for the wrong reason.
    for (const char* file : {"hello_word.py", "evil.zip"})
        QFile::remove(documents() + u'/' + QLatin1String(file));
}

} // namespace

// When the folder named by the book already exists and no download made it, the reader still shows
// the page but fetches nothing. The three paths cover a plain name, one with a trailing slash and
// the folder "site-packages".
TEST_F(PageReader, AFolderNoBookMadeIsNeverRemovedOrWrittenInto)
{
    for (const char* codePath : {"test-sample", "x/", "site-packages"}) {
        SCOPED_TRACE(codePath);
        // The folder name without its slash, for building paths: "x/" gives "x", and the user's
        // file becomes x/mine.py in the documents folder.
        const QString name = QString::fromLatin1(codePath).remove(u'/');
        ArchiveBook book(QString::fromLatin1(codePath), name);
        // Has to come before the two writes below, since it deletes the very folders and the
        // hello_word.py they create.
        forgetArchiveBooks();
        testfiles::writeFile(documents() + u'/' + name + QStringLiteral("/mine.py"), "print('mine')\n");
        testfiles::writeFile(documents() + QStringLiteral("/hello_word.py"), "print('my hello')\n");

        BookWindow shown;
        PyPageView* reader = shown.openReader(1);
        ASSERT_TRUE(waitPage(reader, 0, QStringLiteral("a.py")));
        // That nothing happens cannot be polled for, so the test allows a fixed time in which a
        // download would have been logged and unpacked.
        QTest::qWait(500);
        EXPECT_EQ(book.downloads(), 0);
        EXPECT_EQ(testfiles::readFile(documents() + u'/' + name + QStringLiteral("/mine.py")), "print('mine')\n");
        EXPECT_FALSE(QFileInfo::exists(documents() + u'/' + name + QStringLiteral("/a.py")));
        EXPECT_FALSE(QFileInfo::exists(documents() + QStringLiteral("/evil.zip")));
        EXPECT_EQ(testfiles::readFile(documents() + QStringLiteral("/hello_word.py")), "print('my hello')\n");
        // The file is checked and not its folder, because in the third round "site-packages" is
        // the user's own folder and does exist.
        EXPECT_FALSE(QFileInfo::exists(documents() + QStringLiteral("/site-packages/qa_evil.py")));
        // With no a.py in the code folder the link has nothing to open, so the tap must present no
        // screen.
        tapLink(reader, QStringLiteral("a.py"));
        QTest::qWait(300);
        EXPECT_EQ(reader->presentedViewController(), nullptr);
        shown.popReader();
    }
    forgetArchiveBooks();
}

// The counterpart of the test above: the folder does not exist yet, so the archive is fetched, but
// just its fresh/ part arrives in the documents folder.
TEST_F(PageReader, ABookGetsOnlyItsOwnFolderOfTheArchive)
{
    ArchiveBook book(QStringLiteral("fresh/"), QStringLiteral("fresh"));
    forgetArchiveBooks();
    // Has the same name as an entry at the archive's top level, so an unpacking that took
    // everything would show as changed text.
    testfiles::writeFile(documents() + QStringLiteral("/hello_word.py"), "print('my hello')\n");

    BookWindow shown;
    PyPageView* reader = shown.openReader(1);
    ASSERT_TRUE(waitPage(reader, 0, QStringLiteral("a.py")));
    // The page's text and the code archive arrive independently, so a page on display does not
    // mean its files are on disk yet.
    ASSERT_TRUE(eventually([&] { return QFileInfo(documents() + QStringLiteral("/fresh/a.py")).isFile(); }));
    EXPECT_EQ(book.downloads(), 1);
    EXPECT_TRUE(QFileInfo(documents() + QStringLiteral("/evil.zip")).isFile()); // the marker beside it
    EXPECT_EQ(testfiles::readFile(documents() + QStringLiteral("/hello_word.py")), "print('my hello')\n");
    EXPECT_FALSE(QFileInfo::exists(documents() + QStringLiteral("/site-packages")));
    // Not polled for, unlike the file above: once a.py is in place, the temporary copy must
    // already have been cleared away. Hidden entries are included so that none is missed.
    EXPECT_EQ(QDir(kit::FileManager::temporaryPath()).entryList({"book-code-*"}, QDir::AllEntries | QDir::Hidden),
              QStringList())
        << "the staging folder is gone";

    tapLink(reader, QStringLiteral("a.py"));
    PyCodeView* screen = waitCodeScreen(reader);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->docpath(), documents() + QStringLiteral("/fresh/a.py"));
    dismissPresented(reader);

    // The folder the download made is refilled when its archive is fetched again.
    testfiles::writeFile(documents() + QStringLiteral("/fresh/a.py"), "print('edited')\n");
    shown.popReader();
    // Now the folder exists without its archive, just as in the test above where the reader kept
    // away. The difference is that a download made this one, so it may be filled again and the
    // edit is lost.
    QFile::remove(documents() + QStringLiteral("/evil.zip"));
    shown.openReader(1);
    // The request is logged before the archive is unpacked, so the count and the file's new text
    // are awaited one after the other.
    ASSERT_TRUE(eventually([&] { return book.downloads() == 2; }));
    EXPECT_TRUE(eventually([&] { return testfiles::readFile(documents() + QStringLiteral("/fresh/a.py")) == "print('book')\n"; }));
    forgetArchiveBooks();
}

TEST_F(PageReader, OpensOnTheFirstEntryAndUnpacksTheExampleCodeOnce)
{
    BookWindow shown;
    PyPageView* reader = shown.openReader(1);
    // The first entry is a chapter heading without text: its name over an empty page.
    ASSERT_TRUE(waitTitle(reader, QStringLiteral("Getting started \u25BE")));
    // The title alone does not prove that the whole list came. The sample book has five entries,
    // indexes 0 to 4, which the resume and chapter tests rely on.
    ASSERT_TRUE(eventually([&] { return reader->dataset().size() == 5; }));
    EXPECT_TRUE(service->requests().contains(QStringLiteral("/book.htm?method=item&userId=0&bookId=1")));
    ASSERT_TRUE(eventually([&] { return QFileInfo(basics() + QStringLiteral("/lessons/names.py")).isFile(); }));
    EXPECT_TRUE(QFileInfo(documents() + QStringLiteral("/tutorial/basics-1.zip")).isFile()); // the marker
    EXPECT_EQ(testfiles::readFile(basics() + QStringLiteral("/hello.py")), "print(\"Hello from the tutorial!\")\n");
    EXPECT_EQ(downloads(), 1);

    // A second opening with the archive present downloads nothing; a user's edit stays.
    testfiles::writeFile(basics() + QStringLiteral("/hello.py"), "print('mine')\n");
    shown.popReader();
    PyPageView* again = shown.openReader(1);
    ASSERT_TRUE(waitTitle(again, QStringLiteral("Getting started \u25BE")));
    // Time for an unwanted second download to show up in the log; the count below must still be 1.
    QTest::qWait(300);
    EXPECT_EQ(downloads(), 1);
    EXPECT_EQ(testfiles::readFile(basics() + QStringLiteral("/hello.py")), "print('mine')\n");

    // Without the archive file the code is fetched again and replaces the folder.
    shown.popReader();
    // Removing the archive, and not the folder, is what triggers the new fetch. The user's edited
    // hello.py is overwritten by it.
    QFile::remove(documents() + QStringLiteral("/tutorial/basics-1.zip"));
    shown.openReader(1);
    ASSERT_TRUE(eventually([&] { return downloads() == 2; }));
    EXPECT_TRUE(eventually([&] {
        return testfiles::readFile(basics() + QStringLiteral("/hello.py")) == "print(\"Hello from the tutorial!\")\n";
    }));
}

TEST_F(PageReader, ResumesWhereTheBookWasLeftOnce)
{
    kit::UserDefaults& defaults = kit::UserDefaults::standard();
    BookWindow shown;
    // The value comes first, then the key. It must be stored before the reader opens; 4 is the
    // last of the book's five entries.
    defaults.setInteger(4, PyPageView::resumeKey(1));
    PyPageView* reader = shown.openReader(1);
    ASSERT_TRUE(waitTitle(reader, QStringLiteral("A bar chart \u25BE")));
    EXPECT_TRUE(waitPage(reader, 4, QStringLiteral("draws bars")));
    EXPECT_EQ(defaults.integerForKey(PyPageView::resumeKey(1)), 0); // used once, then cleared

    shown.popReader(); // leaving stores the page shown last
    EXPECT_EQ(defaults.integerForKey(PyPageView::resumeKey(1)), 4);
    reader = shown.openReader(1);
    EXPECT_TRUE(waitPage(reader, 4, QStringLiteral("draws bars")));

    // A stored page beyond the book's end opens the first entry.
    shown.popReader();
    // Stored after the pop, because leaving the reader writes its own page, 4, under the same key
    // and would overwrite the 9. Valid indexes end at 4, so 9 falls back to 0.
    defaults.setInteger(9, PyPageView::resumeKey(1));
    reader = shown.openReader(1);
    ASSERT_TRUE(waitTitle(reader, QStringLiteral("Getting started \u25BE")));
    EXPECT_TRUE(eventually([&] { return reader->mIndex() == 0; }));
}

TEST_F(PageReader, ChapterListMarksTheCurrentPageAndATapOnAPageShowsIt)
{
    BookWindow shown;
    PyPageView* reader = shown.openReader(1);
    ASSERT_TRUE(waitTitle(reader, QStringLiteral("Getting started \u25BE")));
    // The list marks the current row when it is opened, so the reader must have settled on entry 0
    // before the chapters are tapped.
    ASSERT_TRUE(eventually([&] { return reader->currentIndex() == 0 && reader->mIndex() == 0; }));

    PyListView* list = tapChapters(reader);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(reader->presentedViewController()->modalPresentationStyle(), kit::ModalPresentationStyle::Popover);
    EXPECT_EQ(list->title(), QStringLiteral("Python basics"));
    kit::TableView* table = list->tableView();
    ASSERT_EQ(table->numberOfRows(0), 5);
    // The colour of the current entry's text; the other rows checked here are black.
    const kit::Color orange = kit::Color::srgb(1.0, 0.5, 0.0);
    EXPECT_EQ(cellAt(table, 0)->textLabel()->textColor(), orange);
    // Row 0 is both the current entry and a heading: it gets the orange text, yet cannot be
    // selected and carries no image, whereas page row 2 has one.
    EXPECT_EQ(cellAt(table, 0)->selectionStyle(), kit::TableViewCell::SelectionStyle::None); // a heading
    EXPECT_FALSE(cellAt(table, 0)->imageView()->image().has_value());
    EXPECT_EQ(cellAt(table, 2)->textLabel()->text(), QStringLiteral("Loops"));
    EXPECT_EQ(cellAt(table, 2)->textLabel()->textColor(), kit::Color::black());
    EXPECT_TRUE(cellAt(table, 2)->imageView()->image().has_value());

    // A heading row neither closes the list nor changes the page.
    tapRow(table, 3);
    // Gives a wrongly accepted tap time to close the list or turn the page before both are
    // checked.
    QTest::qWait(200);
    EXPECT_EQ(reader->presentedViewController() != nullptr, true);
    EXPECT_EQ(reader->mIndex(), 0);

    // A page row closes the list and shows that page.
    tapRow(table, 2);
    ASSERT_TRUE(eventually([&] { return reader->presentedViewController() == nullptr; }));
    EXPECT_TRUE(waitTitle(reader, QStringLiteral("Loops \u25BE")));
    ASSERT_TRUE(waitPage(reader, 2, QStringLiteral("walks through a sequence")));

    list = tapChapters(reader);
    ASSERT_NE(list, nullptr);
    // The mark has moved with the page: opening the list again reads the reader's present index,
    // 2, and row 0 is back to black.
    EXPECT_EQ(cellAt(list->tableView(), 2)->textLabel()->textColor(), orange);
    EXPECT_EQ(cellAt(list->tableView(), 0)->textLabel()->textColor(), kit::Color::black());
    list->doDown();
    EXPECT_TRUE(eventually([&] { return reader->presentedViewController() == nullptr; }));
}

TEST_F(PageReader, LinksOpenExampleFilesOfTheBookAndNothingElse)
{
    BookWindow shown;
    // Opens the reader straight on entry 1, the page with the links, instead of the empty chapter
    // heading at 0.
    kit::UserDefaults::standard().setInteger(1, PyPageView::resumeKey(1));
    PyPageView* reader = shown.openReader(1);
    ASSERT_TRUE(waitPage(reader, 1, QStringLiteral("Every Python program starts small")));
    // Links open files on disk, so the code must be unpacked before the first tap.
    ASSERT_TRUE(eventually([&] { return QFileInfo(basics() + QStringLiteral("/lessons/names.py")).isFile(); }));

    tapLink(reader, QStringLiteral("hello.py"));
    PyCodeView* screen = waitCodeScreen(reader);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("hello.py \u25BE"));
    EXPECT_EQ(screen->docpath(), basics() + QStringLiteral("/hello.py"));
    // The reader is recorded as the screen's opener, the same role the document browser has for
    // scripts it opens.
    EXPECT_EQ(screen->docView(), reader);
    dismissPresented(reader);

    tapLink(reader, QStringLiteral("names.py")); // a link into a sub-folder
    screen = waitCodeScreen(reader);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->docpath(), basics() + QStringLiteral("/lessons/names.py"));
    dismissPresented(reader);

    // A web address does nothing, and the page stays.
    tapLink(reader, QStringLiteral("https://docs.python.org/3/"));
    QTest::qWait(400);
    EXPECT_EQ(reader->presentedViewController(), nullptr);
    EXPECT_TRUE(pageText(reader).contains(QStringLiteral("Every Python program starts small")));

    // An image of the book's code opens in the web preview.
    reader->doLoadPage(4);
    ASSERT_TRUE(waitPage(reader, 4, QStringLiteral("draws bars")));
    // The figure is the archive's last entry: unpacking may still be under way.
    ASSERT_TRUE(eventually([&] { return QFileInfo(basics() + QStringLiteral("/chart.png")).isFile(); }));
    tapLink(reader, QStringLiteral("chart.png"));
    ASSERT_TRUE(eventually([&] {
        auto* container = qobject_cast<kit::NavigationController*>(reader->presentedViewController());
        return container && qobject_cast<PyWebView*>(container->topViewController());
    }));
    // Looked up again because the container in the lambda is local to it. The wait above has just
    // established both casts, so neither yields null here.
    auto* preview = qobject_cast<PyWebView*>(
        qobject_cast<kit::NavigationController*>(reader->presentedViewController())->topViewController());
    EXPECT_EQ(preview->path(), basics() + QStringLiteral("/chart.png"));
    dismissPresented(reader);
}

TEST_F(PageReader, LinksThatClimbOutOfTheCodeFolderDoNothing)
{
    // A hostile book: its code folder lies beside a secret, its page links out in every way.
    QTemporaryDir folder;
    // Taken from hostile/code, "../secret.py" names hostile/secret.py. "%2e%2e" and ".%2E" are
    // percent-encoded spellings of "..", so a check on the undecoded text would not recognise
    // them. The last link stays inside the folder.
    testfiles::writeFile(folder.filePath("page.md"),
                         "[up](../secret.py) [encoded](%2e%2e/secret.py) [encoded2](.%2E/secret.py) "
                         "[absolute](/etc/hostname) [file](file:///etc/hostname) [deep](../../../../../../etc/hostname) "
                         "[inside](ok.py)\n");
    LocalTestServer server(folder.path());
    ASSERT_TRUE(server.isRunning());
    // The book's reply is a file the server serves, written once its port is known.
    testfiles::writeFile(folder.filePath("book.htm"),
                         R"({"ret": "0", "book": {"bookId": 1, "bookName": "Hostile", "codePath": "hostile/code",
                             "codeUrl": "http://127.0.0.1:1/hostile.zip"},
                             "data": [{"itemName": "Out", "itemUrl": ")" + server.address("/page.md").toUtf8() + R"("}]})");
    pointAt(server);

    testfiles::writeFile(documents() + QStringLiteral("/hostile/code/ok.py"), "print('ok')\n");
    // The file really exists where the "up" and encoded links lead, so a tap that opens nothing
    // cannot be put down to a missing target.
    testfiles::writeFile(documents() + QStringLiteral("/hostile/secret.py"), "secret\n");
    // Lies beside the code folder under the file name in codeUrl, so the book's code counts as
    // fetched and the address on port 1 is not needed. The content is no zip: its existence is
    // what matters.
    testfiles::writeFile(documents() + QStringLiteral("/hostile/hostile.zip"), "present"); // no download

    BookWindow shown;
    PyPageView* reader = shown.openReader(1);
    ASSERT_TRUE(waitPage(reader, 0, QStringLiteral("inside")));
    for (const char* label : {"up", "encoded", "encoded2", "absolute", "file", "deep"}) {
        SCOPED_TRACE(label);
        tapLink(reader, QString::fromLatin1(label));
        QTest::qWait(300);
        EXPECT_EQ(reader->presentedViewController(), nullptr);
    }
    // Proves that links on this very page work, so the blank results above come from where those
    // links lead and not from a page that ignores taps.
    tapLink(reader, QStringLiteral("inside"));
    PyCodeView* screen = waitCodeScreen(reader);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->docpath(), documents() + QStringLiteral("/hostile/code/ok.py"));
    dismissPresented(reader);
}

TEST_F(PageReader, FailingRepliesLeaveTheReaderBlankAndStoreNothing)
{
    QTemporaryDir folder;
    // One faulty reply per book id: an HTML page, JSON cut short, "ret" as a number, "data" as a
    // number, "bookId" as text, and a late reply whose "ret" is "1". Ids 3 to 5 are well-formed
    // JSON, so parsing alone does not reject them.
    testfiles::writeFile(folder.filePath("routes.json"), R"({
        "/book.htm?method=item&userId=0&bookId=1": {"body": "<html><body>Bad gateway</body></html>", "content_type": "text/html"},
        "/book.htm?method=item&userId=0&bookId=2": {"body": "{\"ret\": \"0\", \"book\": {\"bookId\": 2"},
        "/book.htm?method=item&userId=0&bookId=3": {"body": "{\"ret\": 0, \"book\": {\"bookId\": 3}, \"data\": []}"},
        "/book.htm?method=item&userId=0&bookId=4": {"body": "{\"ret\": \"0\", \"book\": {\"bookId\": 4}, \"data\": 7}"},
        "/book.htm?method=item&userId=0&bookId=5": {"body": "{\"ret\": \"0\", \"book\": {\"bookId\": \"5\"}, \"data\": []}"},
        "/book.htm?method=item&userId=0&bookId=6": {"delay": 2, "body": "{\"ret\": \"1\"}"}
    })");
    LocalTestServer server(folder.path(), folder.filePath("routes.json"));
    ASSERT_TRUE(server.isRunning());

    BookWindow shown;
    // Id 0 has no route: it stands for a service that refuses the connection. The address is set
    // in each round before the reader opens.
    for (qint64 id = 0; id <= 6; ++id) {
        SCOPED_TRACE(id);
        if (id == 0)
            qputenv("TIDEWELL_TUTORIAL_SERVICE", refusingAddress().toUtf8()); // the service is down
        else
            pointAt(server);
        PyPageView* reader = shown.openReader(id);
        if (id > 0)
            ASSERT_TRUE(eventually([&] {
                // Makes sure the reader did ask, since a reader that sent nothing would look just
                // as blank. For id 0 there is no server to log the request.
                return server.requests().contains(QStringLiteral("/book.htm?method=item&userId=0&bookId=%1").arg(id));
            }));
        // Id 6 is answered after 2 seconds, so 2300 ms lets its reply arrive before the checks;
        // the others answer at once.
        QTest::qWait(id == 6 ? 2300 : 300);
        EXPECT_EQ(reader->titleButton()->title(), QString());
        EXPECT_TRUE(reader->dataset().isEmpty());
        EXPECT_EQ(reader->bookobj(), nullptr);
        shown.popReader();
        // Leaving a reader normally stores its page. The raw value is checked because
        // integerForKey() gives 0 for a cleared key too and could not reveal a wrongly stored page
        // 0.
        EXPECT_FALSE(kit::UserDefaults::standard().value(PyPageView::resumeKey(id)).isValid());
    }
}

TEST_F(PageReader, APageWhoseTextFailsShowsEmptyUnderItsTitle)
{
    QTemporaryDir folder;
    // The good page comes from the fixture's own service, which keeps running while the app asks
    // the second server for the book.
    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(service->port());
    // The file exists and has text, so if the reader did follow the file address, the page would
    // not be empty.
    testfiles::writeFile(folder.filePath("local.md"), "# A local file\n");
    const QByteArray local = QUrl::fromLocalFile(folder.filePath("local.md")).toEncoded(); // never read
    // The reply is JSON held as a string inside JSON, hence the escaped quotes; each address is
    // spliced in between \" and \". The three entries are a page that loads, one that is not found
    // and a file address.
    testfiles::writeFile(folder.filePath("routes.json"), R"({
        "/book.htm?method=item&userId=0&bookId=1": {"body": "{\"ret\": \"0\", \"book\": {\"bookId\": 1}, \"data\": [{\"itemName\": \"Good\", \"itemUrl\": \")" + base + R"(/pages/hello.md\"}, {\"itemName\": \"Gone\", \"itemUrl\": \")" + base + R"(/pages/none.md\"}, {\"itemName\": \"Local\", \"itemUrl\": \")" + local + R"(\"}]}"}
    })");
    LocalTestServer server(folder.path(), folder.filePath("routes.json"));
    ASSERT_TRUE(server.isRunning());
    pointAt(server);

    BookWindow shown;
    PyPageView* reader = shown.openReader(1);
    ASSERT_TRUE(waitPage(reader, 0, QStringLiteral("Every Python program starts small")));
    reader->doLoadPage(1);
    // Checked without waiting: doLoadPage() sets the title at once, before the page's text has
    // come or failed.
    EXPECT_EQ(reader->titleButton()->title(), QStringLiteral("Gone \u25BE"));
    // (The first page's completion may still be on its way and mark page 1 shown early.)
    EXPECT_TRUE(eventually([&] { return reader->currentIndex() == 1 && pageText(reader).trimmed().isEmpty(); }));
    reader->doLoadPage(2);
    EXPECT_EQ(reader->titleButton()->title(), QStringLiteral("Local \u25BE"));
    // The page is already blank from the entry before, so the condition below could hold at once.
    // The pause gives the local file's text time to appear if it were read.
    QTest::qWait(300);
    EXPECT_TRUE(eventually([&] { return reader->currentIndex() == 2 && pageText(reader).trimmed().isEmpty(); }));
}

TEST_F(PageReader, TheTextOfAPageLeftBeforeItCameDoesNotReplaceTheNextPage)
{
    QTemporaryDir folder;
    testfiles::writeFile(folder.filePath("routes.json"), R"({"/slow.md": {"delay": 1, "body": "# Slow page"}})");
    LocalTestServer server(folder.path(), folder.filePath("routes.json"));
    ASSERT_TRUE(server.isRunning());
    // The book's reply is a file the server serves, written once its port is known.
    const QByteArray quick = "http://127.0.0.1:" + QByteArray::number(service->port()) + "/pages/hello.md";
    testfiles::writeFile(folder.filePath("book.htm"),
                         R"({"ret": "0", "book": {"bookId": 1}, "data": [{"itemName": "Slow", "itemUrl": ")" +
                             server.address("/slow.md").toUtf8() + R"("}, {"itemName": "Quick", "itemUrl": ")" + quick +
                             R"("}]})");
    pointAt(server);

    BookWindow shown;
    PyPageView* reader = shown.openReader(1);
    // The slow request must be under way before the page is turned; otherwise there would be no
    // late text for the test to be about.
    ASSERT_TRUE(eventually([&] { return server.requests().contains(QStringLiteral("/slow.md")); }));
    reader->doLoadPage(1); // turned on while the first page's text is on its way
    ASSERT_TRUE(waitPage(reader, 1, QStringLiteral("Every Python program starts small")));
    // The slow text is delayed by 1 second, so after 1500 ms it has arrived and had its chance to
    // replace the page.
    QTest::qWait(1500); // the first page's text has come meanwhile
    EXPECT_EQ(reader->titleButton()->title(), QStringLiteral("Quick \u25BE"));
    EXPECT_TRUE(pageText(reader).contains(QStringLiteral("Every Python program starts small")));
    EXPECT_FALSE(pageText(reader).contains(QStringLiteral("Slow page")));
    // The late reply must not set the index back to 0 either, even though the visible text is
    // right.
    EXPECT_EQ(reader->currentIndex(), 1);
}

TEST_F(PageReader, TitleButtonListsRecentScreensAndOpensOneOverTheReader)
{
    BookWindow shown;
    kit::UserDefaults::standard().setInteger(1, PyPageView::resumeKey(1));
    PyPageView* reader = shown.openReader(1);
    ASSERT_TRUE(waitPage(reader, 1, QStringLiteral("Every Python program starts small")));
    ASSERT_TRUE(eventually([&] { return QFileInfo(basics() + QStringLiteral("/hello.py")).isFile(); }));
    // Opening and closing a script first puts its screen among the recent ones, so that the list
    // has an entry to find.
    tapLink(reader, QStringLiteral("hello.py"));
    PyCodeView* opened = waitCodeScreen(reader);
    ASSERT_NE(opened, nullptr);
    dismissPresented(reader);

    QTest::mouseClick(reader->titleButton(), Qt::LeftButton);
    PyHistoryView* list = nullptr;
    PyNavView* container = nullptr;
    ASSERT_TRUE(eventually([&] {
        container = qobject_cast<PyNavView*>(reader->presentedViewController());
        list = container ? qobject_cast<PyHistoryView*>(container->topViewController()) : nullptr;
        return list && list->appearance() == kit::ViewController::Appearance::Appeared;
    }));
    EXPECT_EQ(container->popoverPresentationController()->delegate(), container);
    EXPECT_EQ(container->popoverPresentationController()->sourceView(), reader->titleButton());
    const QList<PyCodeView*> listed = list->dataset();
    // Searched for and not assumed to be row 0, as the list may hold other screens too.
    const qsizetype row = listed.indexOf(opened);
    ASSERT_GE(row, 0);
    tapRow(list->tableView(), int(row));
    // Compares the object itself: a tap on the row brings back the existing screen and does not
    // make a second one for the same file.
    EXPECT_EQ(waitCodeScreen(reader), opened);
    EXPECT_EQ(opened->docView(), reader);
    dismissPresented(reader);
}

// Uses no fixture, as the list needs no service: the entries are made by hand and the test sets up
// the bundle path and the window itself.
TEST(ChapterList, OpensScrolledToTheCurrentPageInTheMiddle)
{
    QList<BookItemRef> entries;
    for (int n = 0; n < 30; ++n) {
        auto item = std::make_shared<BookItem>();
        item->itemName = QStringLiteral("Page %1").arg(n);
        // Makes rows 0, 10 and 20 headings, so the current row chosen below, 20, is a heading and
        // its neighbour 21 a page.
        if (n % 10 == 0)
            item->isDir = 1;
        entries << item;
    }
    kit::Bundle::setMainBundlePath(QStringLiteral(TIDEWELL_BUNDLE_DIR));
    kit::Window window;
    auto* home = new kit::ViewController;
    window.setRootViewController(home);
    window.resize(400, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* list = new PyListView(home); // owned by its opener, as a reader owns its list
    list->setDataset(entries);
    // Set before the list is presented, since the test is about where it stands when it opens,
    // without any scrolling by the user.
    list->setMIndex(20);
    home->present(new PyNavView(list), false);
    ASSERT_TRUE(eventually([&] { return list->appearance() == kit::ViewController::Appearance::Appeared; }));

    kit::TableView* table = list->tableView();
    // rectForRow() counts from the top of the content, so the scroll offset is taken off to get
    // the place on screen. A row centred at 900 with an offset of 600 is seen at 300, the middle
    // of a viewport 600 high.
    const QRect row = table->rectForRow({0, 20}).translated(0, -table->contentOffset());
    // One row height of tolerance, so the row need not be centred to the pixel.
    EXPECT_LE(std::abs(row.center().y() - table->viewport()->height() / 2), PyListView::rowHeight);
    EXPECT_EQ(cellAt(table, 20)->textLabel()->textColor(), kit::Color::srgb(1.0, 0.5, 0.0));
    EXPECT_EQ(cellAt(table, 20)->backgroundColor(), kit::Color::srgb(248 / 255.0, 249 / 255.0, 250 / 255.0));
    EXPECT_EQ(cellAt(table, 21)->textLabel()->textColor(), kit::Color::black());
    EXPECT_EQ(cellAt(table, 21)->backgroundColor(), kit::Color::white());

    // Without a reader a page row only closes the list.
    tapRow(table, 21);
    EXPECT_TRUE(eventually([&] { return home->presentedViewController() == nullptr; }));
}
