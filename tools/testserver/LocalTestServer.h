#pragma once
// Starts tools/testserver/testserver.py for one test: an HTTP server on 127.0.0.1 with a free port,
// serving a folder and chosen replies. The server ends with this object (its standard input closes).
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

class LocalTestServer {
public:
    // `root`: the folder served; `routesFile`: optional JSON of chosen replies (see testserver.py).
    explicit LocalTestServer(const QString& root, const QString& routesFile = {})
    {
        QStringList args{QStringLiteral("--root"), root};
        if (!routesFile.isEmpty())
            args << QStringLiteral("--routes") << routesFile;
        start(QStringLiteral(TIDEWELL_SOURCE_DIR "/tools/testserver/testserver.py"), args);
    }
    // Another server script that speaks the same lines ("PORT <n>", "GET <path>") and ends when its
    // standard input closes, such as the tutorial service.
    LocalTestServer(const QString& script, const QStringList& arguments) { start(script, arguments); }
    ~LocalTestServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    LocalTestServer(const LocalTestServer&) = delete;
    LocalTestServer& operator=(const LocalTestServer&) = delete;

    bool isRunning() const { return m_port != 0; }
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by `pathAndQuery` ("/index.htm").
    QString address(const QString& pathAndQuery = {}) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + pathAndQuery;
    }
    QUrl url(const QString& pathAndQuery = {}) const { return QUrl(address(pathAndQuery)); }

    // Paths (with query) of the requests answered so far, in order.
    QStringList requests()
    {
        m_process.waitForReadyRead(20);
        readLines();
        return m_requests;
    }

private:
    void start(const QString& script, const QStringList& arguments)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + arguments);
        QDeadlineTimer deadline(20000);
        while (m_port == 0 && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(200);
            readLines();
        }
    }

    void readLines()
    {
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            if (line.startsWith(QLatin1String("PORT ")))
                m_port = line.mid(5).toInt();
            else if (line.startsWith(QLatin1String("GET ")))
                m_requests << line.mid(4);
        }
    }

    QProcess m_process;
    int m_port = 0;
    QStringList m_requests;
};
