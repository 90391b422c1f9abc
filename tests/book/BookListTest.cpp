// The Tutorial tab's book list against the sample service: rows, covers, opening a reader, reloading
// on return; and replies that must leave the list as it was.
#include "BookHarness.h"

#include "Book/BookCover.h"
#include "Book/PyBookView.h"
#include "Extensions/FirstCustomTableCell.h"
#include "Util/TutorialService.h"
#include <QBuffer>
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationItem.h"
#include "TestFiles.h"

#include <QTemporaryDir>

using namespace booktest;

namespace {

// The list is the root of the stack, so a screen pushed over it and popped again makes it appear
// anew. `list` must stay declared before `navigation`, whose initializer uses it.
struct BookListWindow {
    kit::Window window;
    PyBookView* list = new PyBookView;
    kit::NavigationController* navigation = new kit::NavigationController(list);

    // Start the service before building this, since the tests expect the rows to load without
    // further prompting once the window shows.
    BookListWindow()
    {
        kit::Bundle::setMainBundlePath(QStringLiteral(TIDEWELL_BUNDLE_DIR));
        window.resize(420, 800);
        window.setRootViewController(navigation);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Shows another screen over the list and comes back, as a user returning to the tab does.
    void leaveAndReturn()
    {
        // Waiting for the pushed screen to be on top makes sure the list really left before it
        // returns. The list's reload may still be running when this method ends, so callers wait
        // for its effect themselves.
        navigation->pushViewController(new kit::ViewController, false);
        EXPECT_TRUE(eventually([&] { return navigation->topViewController() != list; }));
        navigation->popViewController(false);
        EXPECT_TRUE(eventually([&] { return list->appearance() == kit::ViewController::Appearance::Appeared; }));
    }

    // Reads the cells rather than the list's data, so it checks what the reader sees. A cell
    // without a title gives an empty string.
    QStringList titles() const
    {
        QStringList names;
        for (int row = 0; row < list->tableView()->numberOfRows(0); ++row)
            names << cellAt(list->tableView(), row)->textLabel()->text();
        return names;
    }
};

// Gives nothing when the cell has no accessory or one that is not an image view, as the cast then
// yields null.
std::optional<kit::Image> accessoryImage(kit::TableViewCell* cell)
{
    auto* view = qobject_cast<kit::ImageView*>(cell->accessoryView());
    return view ? view->image() : std::nullopt;
}

// Two missing images do not count as equal, so a cover that never arrived cannot pass for a match.
bool samePixels(const std::optional<kit::Image>& a, const std::optional<kit::Image>& b)
{
    return a && b && a->pixmap().toImage() == b->pixmap().toImage();
}

// The local hash keeps the iterator and its end in one container for the whole lookup. Covers are
// keyed by their full address.
std::optional<kit::Image> coverOf(PyBookView* list, const QString& address)
{
    const QHash<QString, kit::Image> covers = list->dictionary();
    const auto found = covers.constFind(address);
    return found == covers.constEnd() ? std::nullopt : std::optional<kit::Image>(*found);
}

// In row order, which the tests rely on: row 0 has a cover, row 1 has none and is the book with id
// 2.
const QStringList sampleTitles{"Python basics", "Numbers with numpy", "Reading notes"};

} // namespace

TEST(BookList, ShowsEachBookWithItsTitleDescriptionAndCover)
{
    const auto service = startTutorialService();
    ASSERT_TRUE(service->isRunning());
    BookListWindow shown;
    kit::TableView* table = shown.list->tableView();
    ASSERT_TRUE(eventually([&] { return table->numberOfRows(0) == 3; }));
    EXPECT_EQ(shown.titles(), sampleTitles);
    EXPECT_EQ(table->rectForRow({0, 0}).height(), PyBookView::rowHeight);
    EXPECT_TRUE(shown.navigation->navigationBar()->isShadowHidden());
    EXPECT_EQ(shown.list->navigationItem()->backBarButtonItem()->title(), QString());

    kit::TableViewCell* first = cellAt(table, 0);
    EXPECT_TRUE(qobject_cast<FirstCustomTableCell*>(first));
    EXPECT_TRUE(first->textLabel()->font().bold());
    EXPECT_TRUE(first->detailTextLabel()->text().contains(QStringLiteral("First steps: printing")));
    EXPECT_TRUE(first->detailTextLabel()->text().contains(QStringLiteral("line-height:140%")));
    // The cover arrives and measures 100 x 60 points; the book without one keeps the placeholder.
    const QString coverAddress = service->address("/covers/1.png");
    // Two waits, because the cover may be stored before the cell shows it.
    ASSERT_TRUE(eventually([&] { return shown.list->dictionary().contains(coverAddress); }));
    ASSERT_TRUE(eventually([&] { return samePixels(accessoryImage(cellAt(table, 0)), coverOf(shown.list, coverAddress)); }));
    EXPECT_EQ(accessoryImage(cellAt(table, 0))->size(), QSizeF(100, 60));
    EXPECT_TRUE(samePixels(accessoryImage(cellAt(table, 1)), kit::Image::named(QStringLiteral("book_icon"))));

    // Returning to the list loads it again; the cover is shown at once, without another fetch.
    const int listLoads = int(service->requests().count(QStringLiteral("/book.htm?method=book")));
    shown.leaveAndReturn();
    ASSERT_TRUE(eventually([&] { return service->requests().count(QStringLiteral("/book.htm?method=book")) > listLoads; }));
    // A needless second fetch of the cover would give no signal to wait for, so it gets time to
    // show up in the exact count below.
    QTest::qWait(200);
    EXPECT_TRUE(samePixels(accessoryImage(cellAt(table, 0)), coverOf(shown.list, coverAddress)));
    EXPECT_EQ(service->requests().count(QStringLiteral("/covers/1.png")), 1);
}

TEST(BookList, TappingABookPushesItsReaderAndComingBackReloads)
{
    // A resume mark left by another test could open the reader at a chapter other than the
    // expected "Arrays".
    forgetBooks();
    const auto service = startTutorialService();
    ASSERT_TRUE(service->isRunning());
    BookListWindow shown;
    ASSERT_TRUE(eventually([&] { return shown.list->tableView()->numberOfRows(0) == 3; }));

    tapRow(shown.list->tableView(), 1);
    // Set anew at each poll; the assertion ends the test if no reader appears, so the lines below
    // never use a null pointer.
    PyPageView* reader = nullptr;
    ASSERT_TRUE(eventually([&] {
        reader = qobject_cast<PyPageView*>(shown.navigation->topViewController());
        return reader && reader->appearance() == kit::ViewController::Appearance::Appeared;
    }));
    EXPECT_EQ(reader->mBookId(), 2);
    EXPECT_TRUE(reader->hidesBottomBarWhenPushed());
    ASSERT_TRUE(waitTitle(reader, QStringLiteral("Arrays \u25BE")));

    const int listLoads = int(service->requests().count(QStringLiteral("/book.htm?method=book")));
    shown.navigation->popViewController(true);
    ASSERT_TRUE(eventually([&] { return service->requests().count(QStringLiteral("/book.htm?method=book")) > listLoads; }));
    forgetBooks();
}

TEST(BookList, FailingRepliesKeepTheBooksShownAndAnEmptyListEmptiesIt)
{
    const auto service = startTutorialService();
    ASSERT_TRUE(service->isRunning());
    // Declared before the server so that the folder, deleted by its destructor, outlasts it.
    QTemporaryDir folder;
    const auto failing = startFailingService(folder);
    LocalTestServer& server = *failing;
    ASSERT_TRUE(server.isRunning());

    BookListWindow shown;
    // The failures below need rows to preserve, so a good load comes first.
    ASSERT_TRUE(eventually([&] { return shown.list->tableView()->numberOfRows(0) == 3; }));
    // A refused connection leaves no request to count, hence the fixed pause after the return.
    qputenv("TIDEWELL_TUTORIAL_SERVICE", refusingAddress().toUtf8()); // the service is down
    shown.leaveAndReturn();
    QTest::qWait(300);
    EXPECT_EQ(shown.titles(), sampleTitles);

    for (const QString& name : failingBookLists()) {
        SCOPED_TRACE(name.toStdString());
        const QString base = server.address("/" + name);
        qputenv("TIDEWELL_TUTORIAL_SERVICE", base.toUtf8());
        // The growing count proves that the reload reached this address; otherwise unchanged
        // titles would prove nothing.
        const qsizetype before = server.requests().size();
        shown.leaveAndReturn();
        ASSERT_TRUE(eventually([&] { return server.requests().size() > before; }));
        // An ignored reply changes nothing visible, so the check can only follow a pause, longer
        // for the stalled reply.
        QTest::qWait(name == "stalled" ? 2300 : 300);
        EXPECT_EQ(shown.titles(), sampleTitles);
    }

    // Mistyped fields leave only those fields absent; a book without an id opens nothing.
    qputenv("TIDEWELL_TUTORIAL_SERVICE", server.address("/mistyped").toUtf8());
    shown.leaveAndReturn();
    // The change from three rows to two shows that this reply was accepted; Qt treats the null
    // string as equal to the empty title.
    ASSERT_TRUE(eventually([&] { return shown.titles() == QStringList({QString(), QStringLiteral("Kept")}); }));
    EXPECT_TRUE(samePixels(accessoryImage(cellAt(shown.list->tableView(), 0)), kit::Image::named(QStringLiteral("book_icon"))));
    tapRow(shown.list->tableView(), 0);
    QTest::qWait(200);
    EXPECT_EQ(shown.navigation->topViewController(), shown.list);

    // A valid empty list differs from a failure: the two rows still shown must go.
    qputenv("TIDEWELL_TUTORIAL_SERVICE", server.address("/empty").toUtf8());
    shown.leaveAndReturn();
    EXPECT_TRUE(eventually([&] { return shown.list->tableView()->numberOfRows(0) == 0; }));
}

TEST(BookCover, DrawnCentredAtItsOwnSizeInATransparentFrame)
{
    // A large image: its middle 300 x 180 part, marked by a red centre pixel and a green middle corner.
    QImage large(600, 360, QImage::Format_ARGB32);
    large.fill(Qt::blue);
    // The crop starts at ((600 - 300) / 2, (360 - 180) / 2) = (150, 90), so this pixel lands at
    // (0, 0) and the red one at (150, 90).
    large.setPixelColor(150, 90, Qt::green);
    large.setPixelColor(300, 180, Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    large.save(&buffer, "PNG");
    const std::optional<QImage> cropped = BookCover::fromBytes(bytes);
    ASSERT_TRUE(cropped.has_value());
    EXPECT_EQ(cropped->size(), QSize(300, 180));
    EXPECT_EQ(cropped->pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(cropped->pixelColor(150, 90), QColor(Qt::red));

    QImage small(150, 90, QImage::Format_ARGB32);
    small.fill(Qt::blue);
    // The buffer is reused, so both steps are needed: without the rewind the new PNG would not
    // start at byte 0, and without the clearing, old bytes could trail it.
    bytes.clear();
    buffer.seek(0);
    small.save(&buffer, "PNG");
    const std::optional<QImage> framed = BookCover::fromBytes(bytes);
    ASSERT_TRUE(framed.has_value());
    // The offset is ((300 - 150) / 2, (180 - 90) / 2) = (75, 45), so the image covers x 75 to 224
    // and y 45 to 134. The four points test both sides of two opposite corners.
    EXPECT_EQ(framed->pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(framed->pixelColor(74, 44).alpha(), 0);
    EXPECT_EQ(framed->pixelColor(75, 45), QColor(Qt::blue));
    EXPECT_EQ(framed->pixelColor(224, 134), QColor(Qt::blue));
    EXPECT_EQ(framed->pixelColor(225, 135).alpha(), 0);

    EXPECT_FALSE(BookCover::fromBytes("<html>not an image</html>").has_value());
    // 300 x 180 pixels become 100 x 60 points, three pixels to a point.
    EXPECT_EQ(kit::Image::fromImage(*framed, BookCover::scale).size(), QSizeF(100, 60));
}
