#pragma once
// The sample tutorial service of tools/tutorial, started for one test and pointed at through the
// environment variable the app reads; and a port where nothing listens.
#include "LocalTestServer.h"

#include <QTcpServer>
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

} // namespace booktest
