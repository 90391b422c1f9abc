// The whole-resource read against a local HTTP server and local files.
#include "BuiltBundle.h"
#include "LocalTestServer.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Foundation/URLReading.h"
#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

namespace {

using testfiles::writeFile;

// Every test gets a fresh folder and a server of its own over it. The routes are written before
// the server is constructed with their path, while plain files such as ten.txt can be added by a
// test afterwards and are still served.
class URLReadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        writeFile(folder.filePath("page.md"), "# Lesson 1\n\nprint('hi')\n");
        // These paths get scripted replies, and a key can include the query string. /page.md has
        // no entry and comes from the folder, which also makes it the target that /moved leads to.
        writeFile(folder.filePath("routes.json"), R"({
            "/book.htm?method=book": {"body": "{\"ret\": \"0\", \"data\": []}", "content_type": "application/json"},
            "/missing": {"status": 404, "body": "<html>not here</html>", "content_type": "text/html"},
            "/broken": {"status": 500, "body": "oops"},
            "/moved": {"status": 302, "headers": {"Location": "/page.md"}},
            "/to-file": {"status": 302, "headers": {"Location": "file:///etc/hostname"}},
            "/slow": {"delay": 1.5, "body": "late but whole"}
        })");
        server = std::make_unique<LocalTestServer>(folder.path(), folder.filePath("routes.json"));
        ASSERT_TRUE(server->isRunning());
    }

    // Declared before the server so that it is destroyed after it; the folder stays in place as
    // long as the server is using it.
    QTemporaryDir folder;
    std::unique_ptr<LocalTestServer> server;
};

TEST_F(URLReadingTest, HttpRepliesGiveTheBodyOrAFailure)
{
    struct Case {
        const char* path;
        // An empty optional stands for a failed read, so a body and a failure can share one
        // comparison.
        std::optional<QByteArray> expected;
    };
    const Case cases[] = {
        {"/page.md", QByteArray("# Lesson 1\n\nprint('hi')\n")},
        {"/book.htm?method=book", QByteArray(R"({"ret": "0", "data": []})")},
        {"/moved", QByteArray("# Lesson 1\n\nprint('hi')\n")},
        {"/missing", std::nullopt},
        {"/no-such-file.txt", std::nullopt},
        {"/broken", std::nullopt},
        {"/to-file", std::nullopt}, // a redirect never leaves http
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(kit::readURL(server->url(QString::fromLatin1(c.path))), c.expected);
    }
}

TEST_F(URLReadingTest, EmptyBodyIsASuccess)
{
    writeFile(folder.filePath("empty.txt"), {});
    const auto body = kit::readURL(server->url("/empty.txt"));
    // An empty body and a failure must stay distinct: the optional holds a value, and that value
    // has no bytes.
    ASSERT_TRUE(body.has_value());
    EXPECT_TRUE(body->isEmpty());
}

TEST_F(URLReadingTest, BodyLongerThanTheLimitIsAFailure)
{
    writeFile(folder.filePath("ten.txt"), "0123456789");
    // The limit is inclusive: ten bytes pass at 10 and fail at 9. Going over it fails the whole
    // read instead of returning the first nine bytes, and local files follow the same rule.
    EXPECT_EQ(kit::readURL(server->url("/ten.txt"), 10), QByteArray("0123456789"));
    EXPECT_FALSE(kit::readURL(server->url("/ten.txt"), 9).has_value());
    EXPECT_EQ(kit::readURL(QUrl::fromLocalFile(folder.filePath("ten.txt")), 10), QByteArray("0123456789"));
    EXPECT_FALSE(kit::readURL(QUrl::fromLocalFile(folder.filePath("ten.txt")), 9).has_value());
}

TEST(URLReading, ConnectionRefusedIsAFailure)
{
    // Listening on port 0 lets the system pick a free port. Closing the probe then leaves a port
    // number with no listener, so a connection to it is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    // Read before close(), because a QTcpServer that is not listening reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    EXPECT_FALSE(kit::readURL(QUrl(QStringLiteral("http://127.0.0.1:%1/index.htm").arg(port))).has_value());
}

TEST(URLReading, FileAddresses)
{
    QTemporaryDir folder;
    writeFile(folder.filePath("lesson.py"), "print('ok')\n");
    QDir(folder.path()).mkdir("sub");

    EXPECT_EQ(kit::readURL(QUrl::fromLocalFile(folder.filePath("lesson.py"))), QByteArray("print('ok')\n"));
    EXPECT_FALSE(kit::readURL(QUrl::fromLocalFile(folder.filePath("absent.py"))).has_value());
    // A directory exists but has no content to read, so it fails just as a missing file does.
    EXPECT_FALSE(kit::readURL(QUrl::fromLocalFile(folder.filePath("sub"))).has_value());
    // A scheme other than http or file and an empty address both come back as a failure.
    EXPECT_FALSE(kit::readURL(QUrl(QStringLiteral("ftp://127.0.0.1/x"))).has_value());
    EXPECT_FALSE(kit::readURL(QUrl()).has_value());
}

// A slow read on a global-queue worker leaves the main thread's event loop running.
TEST_F(URLReadingTest, ReadOnAWorkerLeavesTheMainThreadResponsive)
{
    // The worker writes body first and sets this flag after it. The main thread looks at body only
    // once it has seen the flag, so the atomic orders the two accesses and body needs no lock.
    std::atomic<bool> readDone = false;
    std::optional<QByteArray> body;
    const QUrl slow = server->url("/slow");
    kit::Dispatch::globalQueue(kit::QoS::Default).async([&body, &readDone, slow] {
        body = kit::readURL(slow);
        readDone = true;
    });

    int ticksDuringRead = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Ticks that arrive after the read has finished say nothing about blocking, so they are
        // not counted.
        if (!readDone)
            ++ticksDuringRead;
    });
    ticker.start(20);
    // qWaitFor runs the event loop while it waits, which is what lets the ticker fire on this
    // thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return readDone.load(); }, 30000));

    EXPECT_EQ(body, QByteArray("late but whole"));
    // The server waits 1.5 s; a free main thread ticks many times meanwhile.
    EXPECT_GE(ticksDuringRead, 5);
}

// A hostile service: redirects that never end, and a small compressed body that inflates past the
// limit, fail; a compressed body within the limit arrives inflated.
TEST(URLReading, RedirectLoopsAndBodiesInflatingPastTheLimitFail)
{
    QTemporaryDir folder;
    // qCompress puts a four-byte length before the zlib data, and mid(4) cuts it off. The 64 MiB
    // of zeros shrink to far less than the 16 MiB limit used below, so only a check on the
    // inflated size can stop this body.
    writeFile(folder.filePath("bomb.deflate"), qCompress(QByteArray(64 << 20, '\0'), 9).mid(4)); // zlib stream
    writeFile(folder.filePath("small.deflate"), qCompress("whole", 9).mid(4));
    // /loop redirects to itself, while /ping and /pong send the reader back and forth, so noticing
    // a redirect to the same address would not be enough.
    writeFile(folder.filePath("routes.json"), R"({
        "/loop": {"status": 302, "headers": {"Location": "/loop"}},
        "/ping": {"status": 302, "headers": {"Location": "/pong"}},
        "/pong": {"status": 302, "headers": {"Location": "/ping"}},
        "/bomb": {"body_file": "bomb.deflate", "headers": {"Content-Encoding": "deflate"}},
        "/small": {"body_file": "small.deflate", "headers": {"Content-Encoding": "deflate"}}
    })");
    LocalTestServer server(folder.path(), folder.filePath("routes.json"));
    ASSERT_TRUE(server.isRunning());
    struct Case {
        const char* path;
        std::optional<QByteArray> expected;
    };
    const Case cases[] = {
        {"/loop", std::nullopt},
        {"/ping", std::nullopt},
        {"/bomb", std::nullopt},
        {"/small", QByteArray("whole")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(kit::readURL(server.url(QString::fromLatin1(c.path)), 16 << 20), c.expected);
    }
    // The first request plus ten followed redirects makes eleven.
    EXPECT_LE(server.requests().count("GET /loop"), 11) << "redirects are followed ten times at most";
}

// A local server that accepts connections and then answers with a byte every half second, forever,
// or (with no trickle) with nothing at all.
struct StallingServer {
    QTcpServer server;
    QTimer trickle;
    // Borrowed pointers: the sockets are children of the QTcpServer and are deleted with it.
    QList<QTcpSocket*> clients;

    explicit StallingServer(bool trickling)
    {
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // Takes every waiting connection, since several may have queued up by the time the
            // signal is handled.
            while (QTcpSocket* client = server.nextPendingConnection())
                clients.append(client);
        });
        // Without the timer nothing is ever written, so a client is accepted and then hears
        // nothing.
        if (!trickling)
            return;
        QObject::connect(&trickle, &QTimer::timeout, [this] {
            for (QTcpSocket* client : clients) {
                // The property is unset on a new socket and reads as false, so a client's first
                // tick sends the header and each later tick one body byte. At two bytes a second
                // the promised 100000 would take almost 14 hours, so the reply cannot complete
                // within the test.
                if (client->property("started").toBool()) {
                    client->write("x");
                } else {
                    client->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
                    client->setProperty("started", true);
                }
            }
        });
        trickle.start(500);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/index.htm").arg(server.serverPort())); }
};

// A service that never answers, or trickles its answer, ends the read at the time limit.
TEST(URLReading, AReadEndsAtItsTimeLimit)
{
    // A limit on silence alone would catch the first case but be pushed back by each byte of the
    // second. Both must end on the total time.
    for (const bool trickling : {false, true}) {
        SCOPED_TRACE(trickling ? "trickling" : "silent");
        // The server's sockets and timer live on this thread and run only while qWaitFor turns the
        // event loop. That is why the read goes to a worker: done here, it would hold up the
        // server it is waiting for.
        StallingServer stalling(trickling);
        std::atomic<bool> readDone = false;
        std::optional<QByteArray> body;
        const QUrl url = stalling.url();
        QElapsedTimer clock;
        clock.start();
        kit::Dispatch::globalQueue(kit::QoS::Default).async([&body, &readDone, url] {
            body = kit::readURL(url, kit::kDefaultMaxBodyBytes, std::chrono::milliseconds(1500));
            readDone = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return readDone.load(); }, 10000));
        EXPECT_FALSE(body.has_value());
        // The lower bound shows that the read waited for its 1500 ms limit instead of failing
        // early, with 100 ms of slack. The upper bound is loose, to allow for slow machines.
        EXPECT_GE(clock.elapsed(), 1400);
        EXPECT_LT(clock.elapsed(), 5000);
        // A client in the list proves that the read got through to the server, so its failure was
        // not a refused connection.
        if (trickling)
            EXPECT_FALSE(stalling.clients.isEmpty());
    }
}

} // namespace
