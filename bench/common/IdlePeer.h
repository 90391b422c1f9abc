#pragma once
// IDLE's editor on a file, in its own process and window, as the peer for keys typed in a real window.
#include "KeyToPixels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QThread>
#include <optional>

namespace benchkeys {

constexpr const char* idleProgram = "idle-python3.11";

// IDLE reads its settings from the home folder: one of its own, in which its caret does not blink, so
// that only the keys change its pixels. Call before IDLE starts.
inline void steadyIdleCaret(const QString& home)
{
    QDir().mkpath(home + QStringLiteral("/.idlerc"));
    QFile settings(home + QStringLiteral("/.idlerc/config-main.cfg"));
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[EditorWindow]\ncursor-blink = False\n");
    qputenv("HOME", home.toUtf8());
}

inline std::optional<QString> idleUnavailable()
{
    if (QStandardPaths::findExecutable(QString::fromLatin1(idleProgram)).isEmpty())
        return QStringLiteral("%1 not installed").arg(QString::fromLatin1(idleProgram));
    return unavailable();
}

class IdlePeer {
public:
    ~IdlePeer()
    {
        if (m_idle.state() != QProcess::NotRunning) {
            m_idle.kill();
            m_idle.waitForFinished(3000);
        }
    }

    // Opens the file in IDLE and waits for its editor window; false when none shows within 30 s.
    bool open(const QString& path)
    {
        m_idle.start(QString::fromLatin1(idleProgram), {path});
        if (!m_idle.waitForStarted(5000))
            return false;
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                 QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                 QFileInfo(path).fileName()});
        if (!search.waitForFinished(30000))
            return false;
        bool ok = false;
        m_window = WId(search.readAllStandardOutput().trimmed().split('\n').value(0).toULongLong(&ok));
        if (!ok)
            return false;
        QProcess geometry;
        geometry.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QString::number(m_window)});
        geometry.waitForFinished(5000);
        // "Geometry: 800x600"
        const QByteArray text = geometry.readAllStandardOutput();
        const qsizetype at = text.indexOf("Geometry: ");
        const QList<QByteArray> size = text.mid(at + 10).split('\n').value(0).split('x');
        m_size = QSize(size.value(0).toInt(), size.value(1).toInt());
        // IDLE colours a file in slices after it shows it; let it finish.
        Typist::settle(3000);
        return m_size.isValid();
    }

    WId window() const { return m_window; }
    QRect region() const { return QRect(QPoint(0, 0), m_size); }

private:
    QProcess m_idle;
    WId m_window = 0;
    QSize m_size;
};

// The same keys as Tidewell's, typed into IDLE's editor on the file, printed beside them.
inline void printIdleFigures(Typist& typist, const QString& path, const char* what)
{
    if (const auto why = idleUnavailable()) {
        std::printf("  IDLE: skipped: %s\n", qPrintable(*why));
        return;
    }
    IdlePeer idle;
    if (!idle.open(path)) {
        std::printf("  IDLE: its window never showed\n");
        return;
    }
    typist.focus(idle.window());
    const auto toLine11 = [&] {
        typist.command("key ctrl+Home Down Down Down Down Down Down Down Down Down Down");
        Typist::settle(300);
    };
    printFigures("IDLE", what, typeKeys(typist, idle.window(), idle.region(), toLine11));
}

} // namespace benchkeys
