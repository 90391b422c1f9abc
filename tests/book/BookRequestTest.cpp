// Requests of the tutorial service run on workers and hand their records to the main thread: the
// sample service's book and pages, and replies that must apply nothing.
#include "TutorialServiceHarness.h"

#include "Book/BookReplies.h"
#include "Book/BookRequest.h"
#include "TestFiles.h"
#include "Util/TutorialService.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace booktest;

namespace {

using BookList = QList<BookRef>;

// Gives the parser the std::function type that the requests below take. The lambda captures
// nothing, so it can run later on a worker without depending on a test's locals.
std::function<std::optional<BookList>(const QByteArray&)> listParser()
{
    return [](const QByteArray& body) { return BookReplies::parseBookList(body); };
}

} // namespace

TEST(TutorialServiceAddress, RequestsAreTheBaseFollowedByTheirPathAndQuery)
{
    // The slash at the end is there on purpose: it must be dropped, or the addresses below would
    // contain "//index.htm".
    qputenv("TIDEWELL_TUTORIAL_SERVICE", "http://127.0.0.1:8123/");
    EXPECT_EQ(TutorialService::tutorialServiceBase(), QStringLiteral("http://127.0.0.1:8123"));
    EXPECT_EQ(TutorialService::indexURL().toString(), QStringLiteral("http://127.0.0.1:8123/index.htm"));
    EXPECT_EQ(TutorialService::bookListURL().toString(), QStringLiteral("http://127.0.0.1:8123/book.htm?method=book"));
    EXPECT_EQ(TutorialService::bookPagesURL(0, 7).toString(),
              QStringLiteral("http://127.0.0.1:8123/book.htm?method=item&userId=0&bookId=7"));
    // Ids go into the query as plain decimal numbers, negative ones included.
    EXPECT_EQ(TutorialService::bookPagesURL(-2, 120).toString(),
              QStringLiteral("http://127.0.0.1:8123/book.htm?method=item&userId=-2&bookId=120"));
    // The variable belongs to the whole process, so it is removed again for later tests. The base
    // is read anew at the next call, which now gives the build's address.
    qunsetenv("TIDEWELL_TUTORIAL_SERVICE");
    EXPECT_FALSE(TutorialService::tutorialServiceBase().isEmpty()); // the build's own address
    EXPECT_FALSE(TutorialService::tutorialServiceBase().endsWith(u'/'));
}

TEST(BookRequest, SampleServiceGivesItsBooksAndPagesOnTheMainThread)
{
    const auto service = startTutorialService();
    ASSERT_TRUE(service->isRunning());
    QObject context;

    std::optional<BookList> books;
    bool onMainThread = false;
    runBookRequest<BookList>(&context, TutorialService::bookListURL(), TutorialService::maxReplyBytes, listParser(),
                             [&](BookList result) {
                                 onMainThread = QThread::currentThread() == qApp->thread();
                                 books = std::move(result);
                             });
    // qWaitFor keeps the event loop running, which the main thread needs to receive the result. A
    // plain sleep here would hold the delivery back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return books.has_value(); }, 10000));
    EXPECT_TRUE(onMainThread);
    // An assertion, not an expectation, because the lines below index into the list.
    ASSERT_EQ(books->size(), 3);
    EXPECT_EQ(books->at(0)->bookName, QStringLiteral("Python basics"));
    EXPECT_TRUE(books->at(0)->image.has_value());
    EXPECT_FALSE(books->at(1)->image.has_value()); // one book has no cover

    std::optional<BookPages> pages;
    runBookRequest<BookPages>(
        &context, TutorialService::bookPagesURL(TutorialService::userId, 1), TutorialService::maxReplyBytes,
        [](const QByteArray& body) { return BookReplies::parseBookPages(body); },
        [&](BookPages result) { pages = std::move(result); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages.has_value(); }, 10000));
    EXPECT_EQ(pages->book->codePath, QStringLiteral("tutorial/basics"));
    ASSERT_TRUE(pages->book->codeUrl.has_value());
    ASSERT_GE(pages->items.size(), 3);
    EXPECT_TRUE(pages->items.at(0)->isHeading());
    // The service's own record shows what was sent: the constant userId, 0, and book 1, in the
    // order of the query.
    EXPECT_TRUE(service->requests().contains(QStringLiteral("/book.htm?method=item&userId=0&bookId=1")));
}

TEST(BookRequest, HostileRepliesApplyNothingAndNeverHoldTheMainThread)
{
    QTemporaryDir folder;
    const auto failing = startFailingService(folder);
    LocalTestServer& server = *failing;
    ASSERT_TRUE(server.isRunning());

    QObject context;
    int applied = 0;
    // The name is the first part of the path and selects which bad reply the server gives, so one
    // server covers all the cases.
    const QStringList& names = failingBookLists();
    for (const QString& name : names)
        runBookRequest<BookList>(&context, server.url("/" + name + "/book.htm?method=book"), TutorialService::maxReplyBytes, listParser(),
                                 [&](BookList) { ++applied; });
    // This request goes to another address, so it never shows up in server.requests(); the wait
    // below therefore counts names.size() requests and not one more.
    runBookRequest<BookList>(&context, QUrl(refusingAddress() + "/book.htm?method=book"),
                             TutorialService::maxReplyBytes, listParser(), [&](BookList) { ++applied; });

    // The main thread keeps turning while the stalled reply waits.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == names.size(); }, 10000));
    // Arrival of the requests does not mean their replies are dealt with. These three seconds
    // leave time for a wrongly applied result to show, with the event loop running so that it
    // could be delivered.
    QTest::qWait(3000);
    EXPECT_EQ(applied, 0);
    // A 20 ms timer fires about 150 times in 3000 ms; asking for 50 leaves room for a slow machine
    // but fails if the main thread is held for most of the wait.
    EXPECT_GE(ticks, 50);
}

TEST(BookRequest, ResultForAContextThatWentIsDropped)
{
    const auto service = startTutorialService();
    ASSERT_TRUE(service->isRunning());
    // Declared outside the block because the callback refers to it and must find it alive if it
    // were called after the context is gone.
    int applied = 0;
    {
        // The context dies at the end of this block, before the event loop has run again, so no
        // result can have been delivered by then.
        QObject context;
        runBookRequest<BookList>(&context, TutorialService::bookListURL(), TutorialService::maxReplyBytes,
                                 listParser(), [&](BookList) { ++applied; });
    }
    // Shows that the request really went out, so that a count of 0 means a dropped result and not
    // a request that was never made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service->requests().isEmpty(); }, 10000));
    QTest::qWait(300);
    EXPECT_EQ(applied, 0);
}
