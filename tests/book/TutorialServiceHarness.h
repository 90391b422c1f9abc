#pragma once
// The sample tutorial service of tools/tutorial, started for one test and pointed at through the
// environment variable the app reads; and a port where nothing listens.
#include "BuiltBundle.h"
#include "LocalTestServer.h"
#include "TestFiles.h"
#include "Util/TutorialService.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

namespace booktest {

inline std::unique_ptr<LocalTestServer> startTutorialService()
{
    auto service = std::make_unique<LocalTestServer>(
        QStringLiteral(TIDEWELL_SOURCE_DIR "/tools/tutorial/tutorial_service.py"), QStringList{});
    if (service->isRunning())
        qputenv("TIDEWELL_TUTORIAL_SERVICE", service->address().toUtf8());
    return service;
}

// The app asks `server` from now on.
inline void pointAt(LocalTestServer& server)
{
    qputenv("TIDEWELL_TUTORIAL_SERVICE", server.address().toUtf8());
}

// An address on 127.0.0.1 that refuses connections: a port just freed.
inline QString refusingAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// A service whose book list replies are all wrong, each under a base address of its own
// (server.address("/html") and so on): an HTML error page, malformed JSON, "ret" as a number or
// another text, "data" no array or holding a non-object, a reply that stalls for 2 s, a huge body.
inline const QStringList& failingBookLists()
{
    static const QStringList names{"html", "malformed", "ret-number", "ret-other", "data-object", "data-mixed",
                                   "stalled", "huge"};
    return names;
}

// Also, for the book list: "/mistyped" (fields of the wrong types) and "/empty" (no books).
inline std::unique_ptr<LocalTestServer> startFailingService(const QTemporaryDir& folder)
{
    testfiles::writeFile(folder.filePath("huge.json"),
                         "{\"ret\": \"0\", \"data\": [" + QByteArray(TutorialService::maxReplyBytes + 1024, ' ') + "]}");
    testfiles::writeFile(folder.filePath("routes.json"), R"({
        "/html/book.htm?method=book": {"body": "<html><body>Service unavailable</body></html>", "content_type": "text/html"},
        "/malformed/book.htm?method=book": {"body": "{\"ret\": \"0\", \"data\": [{\"bookName\": "},
        "/ret-number/book.htm?method=book": {"body": "{\"ret\": 0, \"data\": []}"},
        "/ret-other/book.htm?method=book": {"body": "{\"ret\": \"2\", \"data\": []}"},
        "/data-object/book.htm?method=book": {"body": "{\"ret\": \"0\", \"data\": {\"bookName\": \"x\"}}"},
        "/data-mixed/book.htm?method=book": {"body": "{\"ret\": \"0\", \"data\": [{\"bookName\": \"x\"}, 3]}"},
        "/stalled/book.htm?method=book": {"delay": 2, "body": "{\"ret\": \"1\"}"},
        "/huge/book.htm?method=book": {"body_file": "huge.json"},
        "/mistyped/book.htm?method=book": {"body": "{\"ret\": \"0\", \"data\": [{\"bookId\": \"8\", \"bookName\": 8}, {\"bookName\": \"Kept\"}]}"},
        "/empty/book.htm?method=book": {"body": "{\"ret\": \"0\", \"data\": []}"}
    })");
    return std::make_unique<LocalTestServer>(folder.path(), folder.filePath("routes.json"));
}

} // namespace booktest
