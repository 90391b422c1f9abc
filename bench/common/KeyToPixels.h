#pragma once
// Keys typed through the X server into a real window (one long-lived `xdotool -` reading its commands
// from a pipe), each timed from the moment it is sent until the window's pixels, read back from the
// server, change. The same measure serves for this app's windows and for a peer's (IDLE).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace benchkeys {

// Why keys cannot be timed in a real window here, or none when they can.
inline std::optional<QString> unavailable()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QStringLiteral("no X display (set DISPLAY, for example under Xvfb)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return QStringLiteral("xdotool not installed");
    return std::nullopt;
}

inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(fraction * double(values.size() - 1) + 0.5));
    return values[index];
}

inline QImage grab(WId window, const QRect& region)
{
    return QGuiApplication::primaryScreen()->grabWindow(window, region.x(), region.y(), region.width(), region.height())
        .toImage();
}

// The smallest rectangle that holds every pixel in which two same-sized images differ (empty when they
// are alike). Rows are compared whole first, so that it costs little beside a grab.
inline QRect changedArea(const QImage& a, const QImage& b)
{
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    int left = a.width(), right = -1, top = a.height(), bottom = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* one = reinterpret_cast<const quint32*>(first.constScanLine(y));
        const auto* other = reinterpret_cast<const quint32*>(second.constScanLine(y));
        if (std::equal(one, one + a.width(), other))
            continue;
        top = std::min(top, y);
        bottom = y;
        for (int x = 0; x < a.width(); ++x)
            if (one[x] != other[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

class Typist {
public:
    Typist()
    {
        m_xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("-")});
        m_xdotool.waitForStarted(5000);
    }
    ~Typist()
    {
        m_xdotool.closeWriteChannel();
        if (!m_xdotool.waitForFinished(2000))
            m_xdotool.kill();
    }

    void command(const QByteArray& line)
    {
        m_xdotool.write(line + '\n');
        m_xdotool.waitForBytesWritten(1000);
    }

    // Gives the keyboard focus to a window and waits until the server has done it.
    void focus(WId window)
    {
        command("windowactivate --sync " + QByteArray::number(quint64(window)) + " windowfocus --sync "
                + QByteArray::number(quint64(window)));
        settle(200);
    }

    // Sends one key (an X keysym name such as "a", "quotedbl", "BackSpace") and returns the time in ms
    // until the region of the window shows other pixels than before, or -1 after `timeoutMs`.
    double press(const QByteArray& keysym, WId window, const QRect& region, int timeoutMs = 5000)
    {
        const QImage before = grab(window, region);
        QElapsedTimer clock;
        clock.start();
        // Without --delay xdotool waits 12 ms around each key.
        command("key --delay 0 " + keysym);
        while (clock.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const QImage now = grab(window, region);
            // The key showed when the grab that sees it came back; telling a caret's blink from it
            // afterwards is not part of the time.
            const double shownMs = double(clock.nsecsElapsed()) / 1e6;
            if (now != before
                && (m_narrowestChange <= 1 || now.size() != before.size()
                    || changedArea(now, before).width() >= m_narrowestChange))
                return shownMs;
        }
        return -1;
    }

    // From now on a change narrower than `pixels` does not count as the key's: a blinking caret (a
    // column a pixel or two wide) in a window whose blink cannot be turned off.
    void ignoreChangesNarrowerThan(int pixels) { m_narrowestChange = pixels; }

    static void settle(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

private:
    QProcess m_xdotool;
    int m_narrowestChange = 1;
};

// The longest time the event loop went without turning while `work` ran, in ms: a timer that should
// fire every millisecond notes the widest gap between its firings.
template <typename Work>
double longestStall(Work work)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 widest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        widest = std::max(widest, now - last);
        last = now;
    });
    ticker.start(1);
    work();
    const qint64 now = clock.nsecsElapsed();
    widest = std::max(widest, now - last);
    return double(widest) / 1e6;
}

} // namespace benchkeys

namespace benchkeys {

// Where the pixels of the window differ after one untimed press, in the window's coordinates. Empty
// when nothing changed within a second.
inline QRect changedByKey(Typist& typist, WId window, const QRect& whole, const QByteArray& keysym)
{
    const QImage before = grab(window, whole);
    typist.command("key " + keysym);
    Typist::settle(1000);
    const QImage after = grab(window, whole);
    if (after.size() != before.size())
        return {};
    return changedArea(after, before).translated(whole.topLeft());
}

// The strip of the window that a key changes, as wide as the window.
inline QRect changedStrip(Typist& typist, WId window, const QRect& whole, const QByteArray& keysym)
{
    const QRect changed = changedByKey(typist, window, whole, keysym);
    if (changed.isEmpty())
        return {};
    return QRect(whole.x(), changed.y(), whole.width(), changed.height());
}

struct KeyFigures {
    double medianKey = -1;
    double p95Key = -1;
    double tripleQuote = -1; // median of the rounds
    int unanswered = 0;      // keys whose pixels never changed
};

// Types at the start of a line near the top, which `toLine` puts the caret on: letters, then as many
// BackSpaces, each timed; then, in rounds, the third quote of a """ (which recolours the rest of the
// file), undone again afterwards.
template <typename ToLine>
KeyFigures typeKeys(Typist& typist, WId window, const QRect& whole, ToLine toLine, int keys = 60, int rounds = 3)
{
    KeyFigures figures;
    toLine();
    const QRect strip = changedStrip(typist, window, whole, "x");
    if (strip.isEmpty())
        return figures;
    std::vector<double> times;
    const auto timed = [&](const QByteArray& key) {
        const double ms = typist.press(key, window, strip);
        if (ms < 0)
            ++figures.unanswered;
        else
            times.push_back(ms);
    };
    for (int i = 0; i < keys; ++i)
        timed(QByteArray(1, char('a' + i % 26)));
    for (int i = 0; i <= keys; ++i)
        timed("BackSpace");
    figures.medianKey = percentile(times, 0.5);
    figures.p95Key = percentile(times, 0.95);

    std::vector<double> triple;
    for (int round = 0; round < rounds; ++round) {
        toLine();
        Typist::settle(300);
        typist.command("key quotedbl");
        Typist::settle(300);
        typist.command("key quotedbl");
        Typist::settle(1500);
        const double ms = typist.press("quotedbl", window, strip, 10000);
        if (ms < 0)
            ++figures.unanswered;
        else
            triple.push_back(ms);
        Typist::settle(1500);
        typist.command("key BackSpace BackSpace BackSpace");
        Typist::settle(2000);
    }
    figures.tripleQuote = percentile(triple, 0.5);
    return figures;
}

inline void printFigures(const char* who, const char* what, const KeyFigures& f)
{
    std::printf("  %-8s %s: keys median %.2f ms, 95th percentile %.2f ms; third quote of \"\"\" on line 11: %.1f ms"
                "%s\n",
                who, what, f.medianKey, f.p95Key, f.tripleQuote,
                f.unanswered ? qPrintable(QStringLiteral(" (%1 keys never showed)").arg(f.unanswered)) : "");
}

} // namespace benchkeys
