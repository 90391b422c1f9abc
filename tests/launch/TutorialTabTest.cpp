// The Tutorial tab of the launched app against the sample tutorial service: the books, a book's
// reader, a page chosen in the chapter list, and its example file opened in a code screen.
#include "BookHarness.h"
#include "LaunchHarness.h"

#include "Book/PyBookView.h"
#include "Doc/PyEditorView.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "Set/PyNavThemeView.h"

#include <QAbstractButton>

using namespace launchtest;

TEST(TutorialTab, ReadABookAndOpenItsExampleInTheEditor)
{
    freshHome();
    // Books are forgotten before and after the test, so it neither starts from nor leaves behind
    // what another test's reading stored.
    booktest::forgetBooks();
    // The handle is held to the end of the test, since the request log is read again after the
    // reader is closed.
    const auto service = booktest::startTutorialService();
    ASSERT_TRUE(service->isRunning());

    launch([&](kit::Application& app) {
        auto* tabs = qobject_cast<kit::TabBarController*>(app.window()->rootViewController());
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs->tabBar()->buttonAt(1), Qt::LeftButton);
        auto* navigation = qobject_cast<kit::NavigationController*>(tabs->selectedViewController());
        ASSERT_NE(navigation, nullptr);
        auto* books = qobject_cast<PyBookView*>(navigation->topViewController());
        ASSERT_NE(books, nullptr);
        // The rows come from the service, so they are waited for; tapping row 0 before then would
        // find no book.
        ASSERT_TRUE(booktest::eventually([&] { return books->tableView()->numberOfRows(0) == 3; }));

        tapRow(books->tableView(), 0);
        PyPageView* reader = nullptr;
        // The cast gives null while the book list is still on top, so each poll looks up the
        // reader afresh. Waiting for Appeared as well keeps the later taps from landing during the
        // transition.
        ASSERT_TRUE(booktest::eventually([&] {
            reader = qobject_cast<PyPageView*>(navigation->topViewController());
            return reader && reader->appearance() == kit::ViewController::Appearance::Appeared;
        }));
        // The reader takes the tab bar's place while it is pushed on the navigation stack.
        EXPECT_FALSE(tabs->tabBar()->isVisible());
        ASSERT_TRUE(booktest::waitTitle(reader, QStringLiteral("Getting started \u25BE")));
        // The example file reaches the disk separately from the page title, so the title alone
        // does not show that hello.py is there for the link to open.
        ASSERT_TRUE(booktest::eventually([&] {
            return QFileInfo(booktest::documents() + QStringLiteral("/tutorial/basics/hello.py")).isFile();
        }));

        PyListView* chapters = booktest::tapChapters(reader);
        ASSERT_NE(chapters, nullptr);
        // Rows count from 0: row 1 leads to page index 1, the index waited for on the next line
        // and expected again in the stored reading position at the end.
        tapRow(chapters->tableView(), 1);
        ASSERT_TRUE(booktest::waitPage(reader, 1, QStringLiteral("Every Python program starts small")));
        booktest::tapLink(reader, QStringLiteral("hello.py"));
        PyCodeView* screen = nullptr;
        // The code screen is not presented directly: it is the top of a navigation container that
        // the reader presents. Both casts are repeated in each poll, as either may still give
        // null.
        ASSERT_TRUE(booktest::eventually([&] {
            auto* container = qobject_cast<PyNavThemeView*>(reader->presentedViewController());
            screen = container ? qobject_cast<PyCodeView*>(container->topViewController()) : nullptr;
            return screen && screen->appearance() == kit::ViewController::Appearance::Appeared;
        }));
        EXPECT_EQ(screen->title(), QStringLiteral("hello.py \u25BE"));
        EXPECT_EQ(screen->editorView()->textView()->text(), QStringLiteral("print(\"Hello from the tutorial!\")\n"));
        screen->dismiss(false);
        // The dismissal has to be complete before the pop below, which acts on the navigation
        // stack that holds the reader.
        ASSERT_TRUE(booktest::eventually([&] { return reader->presentedViewController() == nullptr; }));

        // Back to the list: it loads again, and the reader left its page behind for the next opening.
        const qsizetype loads = service->requests().count(QStringLiteral("/book.htm?method=book"));
        navigation->popViewController(true);
        // The count was taken before the pop, so only a new request can pass: if the list had been
        // asked for once, this waits for the second request.
        EXPECT_TRUE(booktest::eventually(
            [&] { return service->requests().count(QStringLiteral("/book.htm?method=book")) > loads; }));
        EXPECT_EQ(kit::UserDefaults::standard().integerForKey(PyPageView::resumeKey(1)), 1);
    });
    booktest::forgetBooks();
}
