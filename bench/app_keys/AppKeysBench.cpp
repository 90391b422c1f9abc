// Times keys typed into the app itself: the built Tidewell binary, started under the X display with an
// app home of its own, opens a 10,000-line script and then a file of 100,000 short lines from its
// Documents tab; keys go through the X server (xdotool) and each is timed until the window's pixels
// change. The code screen works as a user has it: editor, key bar, completion bar, autosave and
// completion requests answered by jedi through the embedded interpreter. Qt's own plain text editor
// (the floor for a Qt program here) and IDLE get the same file and the same keys. Each figure is the
// median of the rounds.
// Run by hand: DISPLAY=:99 build/bench/app_keys_bench [ROUNDS] [PAUSE_MS]
#include "BenchScripts.h"
#include "IdlePeer.h"
#include "KeyToPixels.h"

#include "Doc/FirstLaunchWait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using benchkeys::Typist;

// A user's stretch of typing: words, blanks, operators, digits and a line break, on line 4 (no indent,
// no colon, so both editors break the line plainly); then as many BackSpaces take it away again.
const QString typedText = QStringLiteral("value = total + 1\nresult = value * 2");
constexpr int typingLine = 4;
// The third quote of a """ at the start of line 11, which makes the rest of the file a string.
constexpr int quoteLine = 11;

// The Documents tab lists site-packages and test-sample first, then the files by name: the script is
// the third row, its middle this far from the window's top.
constexpr int scriptRowY = 208;

QByteArray keysym(QChar c)
{
    switch (c.unicode()) {
    case u' ': return "space";
    case u'=': return "equal";
    case u'+': return "plus";
    case u'*': return "asterisk";
    case u'\n': return "Return";
    default: return QByteArray(1, char(c.unicode()));
    }
}

// One editor under test: its window, and the keys that take the """ case away again (the app pairs
// quotes and leaves a closing one after the caret; IDLE does not).
struct Editor {
    WId window;
    QRect whole;
    QByteArray undoQuotes;
};

struct Round {
    std::vector<double> keys;
    double tripleQuote = -1;
    int unanswered = 0;
};

void toLine(Typist& typist, int line)
{
    QByteArray keys = "key ctrl+Home";
    for (int i = 1; i < line; ++i)
        keys += " Down";
    typist.command(keys);
    Typist::settle(300);
}

// The part of the window that the keys typed at the start of a line change: from where an "x" typed
// there shows (taken away again), room for the typed text to its right and for the line that a line
// break makes below. It is the same size in every editor, so that the grabs that look for a change
// cost each editor the same, and little.
constexpr QSize typingAreaSize(360, 96);

QRect typingAreaOf(Typist& typist, const Editor& editor, int line)
{
    toLine(typist, line);
    const QRect glyph = benchkeys::changedByKey(typist, editor.window, editor.whole, "x");
    typist.command("key BackSpace");
    Typist::settle(500);
    if (glyph.isEmpty())
        return {};
    return QRect(glyph.topLeft() - QPoint(8, 12), typingAreaSize).intersected(editor.whole);
}

std::vector<Round> typeRounds(Typist& typist, const Editor& editor, int rounds, int pauseMs)
{
    const QRect typingRows = typingAreaOf(typist, editor, typingLine);
    const QRect quoteRows = typingAreaOf(typist, editor, quoteLine);
    if (typingRows.isEmpty() || quoteRows.isEmpty())
        return {};
    std::vector<Round> out;
    for (int r = 0; r < rounds; ++r) {
        Round round;
        const auto timed = [&](const QByteArray& key, const QRect& rows, int timeoutMs) {
            const double ms = typist.press(key, editor.window, rows, timeoutMs);
            if (ms < 0)
                ++round.unanswered;
            return ms;
        };
        toLine(typist, typingLine);
        std::vector<QByteArray> keys;
        for (QChar c : typedText)
            keys.push_back(keysym(c));
        keys.insert(keys.end(), typedText.size(), "BackSpace");
        for (const QByteArray& key : keys) {
            Typist::settle(pauseMs);
            if (const double ms = timed(key, typingRows, 5000); ms >= 0)
                round.keys.push_back(ms);
        }
        toLine(typist, quoteLine);
        typist.command("key quotedbl");
        Typist::settle(300);
        typist.command("key quotedbl");
        Typist::settle(1500);
        round.tripleQuote = timed("quotedbl", quoteRows, 10000);
        Typist::settle(1500);
        typist.command("key " + editor.undoQuotes);
        Typist::settle(2000);
        out.push_back(round);
    }
    return out;
}

double median(std::vector<double> values)
{
    values.erase(std::remove(values.begin(), values.end(), -1.0), values.end());
    return benchkeys::percentile(values, 0.5);
}

void printRounds(const char* who, const std::vector<Round>& rounds)
{
    if (rounds.empty()) {
        std::printf("  %-8s no key changed its window\n", who);
        return;
    }
    std::vector<double> medians, p95s, longest, quotes;
    int unanswered = 0;
    size_t keys = 0;
    for (const Round& round : rounds) {
        medians.push_back(benchkeys::percentile(round.keys, 0.5));
        p95s.push_back(benchkeys::percentile(round.keys, 0.95));
        longest.push_back(round.keys.empty() ? -1 : *std::max_element(round.keys.begin(), round.keys.end()));
        quotes.push_back(round.tripleQuote);
        unanswered += round.unanswered;
        keys += round.keys.size();
    }
    std::printf("  %-8s keys median %.2f ms, 95th percentile %.2f ms, longest %.2f ms; third quote of \"\"\" on "
                "line %d: %.1f ms (median of %zu rounds, %zu keys)%s\n",
                who, median(medians), median(p95s), median(longest), quoteLine, median(quotes), rounds.size(), keys,
                unanswered ? qPrintable(QStringLiteral("; %1 keys never showed").arg(unanswered)) : "");
}

// The visible top-level window of a process, once it shows; none after 30 s.
std::optional<WId> windowOf(qint64 pid)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--pid"), QString::number(pid)});
    if (!search.waitForFinished(30000))
        return std::nullopt;
    bool ok = false;
    const WId window = WId(search.readAllStandardOutput().trimmed().split('\n').value(0).toULongLong(&ok));
    return ok ? std::optional<WId>(window) : std::nullopt;
}

// The app binary in a home of its own that holds the script in its documents folder and counts as
// launched before (the first launch waits for the tutorial service).
class LaunchedApp {
public:
    ~LaunchedApp()
    {
        if (m_app.state() != QProcess::NotRunning) {
            m_app.kill();
            m_app.waitForFinished(5000);
        }
    }

    std::optional<QString> launch(const QString& home, const QString& name, const QByteArray& script)
    {
        QDir().mkpath(home + QStringLiteral("/Documents"));
        QFile file(home + QStringLiteral("/Documents/") + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
            return QStringLiteral("cannot write the script");
        file.close();
        QFile defaults(home + QStringLiteral("/UserDefaults.json"));
        if (!defaults.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the user defaults");
        defaults.write(QJsonDocument(QJsonObject{{FirstLaunchWait::launchedKey, FirstLaunchWait::launchedKey}}).toJson());
        defaults.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TIDEWELL_HOME"), home);
        environment.insert(QStringLiteral("TIDEWELL_ICLOUD_CONTAINER"), home + QStringLiteral("/iCloud"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_app.setProcessEnvironment(environment);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.setStandardOutputFile(QProcess::nullDevice());
        m_app.start(QStringLiteral(TIDEWELL_BUNDLE_DIR "/Tidewell"), {});
        if (!m_app.waitForStarted(10000))
            return QStringLiteral("the app did not start");
        const std::optional<WId> window = windowOf(m_app.processId());
        if (!window)
            return QStringLiteral("the app's window never showed");
        m_window = *window;
        return std::nullopt;
    }

    WId window() const { return m_window; }

private:
    QProcess m_app;
    WId m_window = 0;
};

QSize sizeOf(WId window)
{
    QProcess geometry;
    geometry.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QString::number(window)});
    geometry.waitForFinished(5000);
    const QByteArray text = geometry.readAllStandardOutput();
    const QList<QByteArray> size = text.mid(text.indexOf("Geometry: ") + 10).split('\n').value(0).split('x');
    return QSize(size.value(0).toInt(), size.value(1).toInt());
}

// Whether an image is all of one colour (no row drawn there yet).
bool plain(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

template <typename Predicate>
bool waitUntil(Predicate done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (done())
            return true;
        Typist::settle(50);
    }
    return false;
}

// Qt's own plain text editor on the file, in a process of its own: the floor that Qt and the X server
// set for a key, printed beside the app.
int runPlainEditor(const QString& path)
{
    QApplication::setCursorFlashTime(0);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QPlainTextEdit editor;
    editor.setPlainText(QString::fromUtf8(file.readAll()));
    editor.setWindowTitle(QFileInfo(path).fileName());
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.resize(1000, 700);
    editor.show();
    return QApplication::exec();
}

std::vector<Round> plainEditorRounds(const QString& path, int rounds, int pauseMs)
{
    QProcess peer;
    peer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--plain-editor"), path});
    if (!peer.waitForStarted(5000))
        return {};
    std::vector<Round> out;
    if (const std::optional<WId> window = windowOf(peer.processId())) {
        Typist::settle(1000);
        Typist typist;
        typist.focus(*window);
        out = typeRounds(typist, {*window, QRect(QPoint(0, 0), sizeOf(*window)), "BackSpace BackSpace BackSpace"},
                         rounds, pauseMs);
    }
    peer.kill();
    peer.waitForFinished(3000);
    return out;
}

void benchFile(const QString& title, const QString& name, const QByteArray& script, int rounds, int pauseMs)
{
    std::printf("%s (%s, %lld bytes):\n", qPrintable(title), qPrintable(name), static_cast<long long>(script.size()));
    std::fflush(stdout);
    QTemporaryDir home;
    std::vector<Round> ours;
    {
        LaunchedApp app;
        if (const auto why = app.launch(home.path(), name, script)) {
            std::printf("  Tidewell: %s\n", qPrintable(*why));
            return;
        }
        Typist typist;
        // Its caret blinks (no desktop settings here to stop it): a change a caret wide is not a key's.
        typist.ignoreChangesNarrowerThan(4);
        typist.focus(app.window());
        // Tap the script's row once the browser lists it, then into the text, as a user opens a file
        // and starts editing.
        const QRect row(0, scriptRowY - 20, 400, 40);
        if (!waitUntil([&] { return !plain(benchkeys::grab(app.window(), row)); }, 20000)) {
            std::printf("  Tidewell: the documents folder was never listed\n");
            return;
        }
        Typist::settle(500);
        const QImage listed = benchkeys::grab(app.window(), row);
        typist.command("mousemove --window " + QByteArray::number(quint64(app.window())) + " 200 "
                       + QByteArray::number(scriptRowY) + " click 1");
        if (!waitUntil([&] { return benchkeys::grab(app.window(), row) != listed; }, 20000)) {
            std::printf("  Tidewell: the script's code screen never opened\n");
            return;
        }
        Typist::settle(3000); // the code screen colours the file
        typist.command("mousemove --window " + QByteArray::number(quint64(app.window())) + " 400 300 click 1");
        Typist::settle(500);
        const Editor editor{app.window(), QRect(QPoint(0, 0), sizeOf(app.window())),
                            "BackSpace BackSpace BackSpace Delete"};
        ours = typeRounds(typist, editor, rounds, pauseMs);
        Typist::settle(2500); // the autosave after the typing stops
    }
    printRounds("Tidewell", ours);
    QFile saved(home.filePath(QStringLiteral("Documents/") + name));
    if (saved.open(QIODevice::ReadOnly) && saved.readAll() != script)
        std::printf("  (the app's file is not as it was: the keys did not all take their text away again)\n");

    const QString path = home.filePath(QStringLiteral("idle/") + name);
    QDir().mkpath(home.filePath(QStringLiteral("idle")));
    QFile copy(path);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(script) != script.size())
        return;
    copy.close();
    printRounds("Qt plain", plainEditorRounds(path, rounds, pauseMs));
    if (const auto why = benchkeys::idleUnavailable()) {
        std::printf("  IDLE:    skipped: %s\n", qPrintable(*why));
        return;
    }
    benchkeys::steadyIdleCaret(home.filePath(QStringLiteral("idle")));
    benchkeys::IdlePeer idle;
    if (!idle.open(path)) {
        std::printf("  IDLE:    its window never showed\n");
        return;
    }
    Typist typist;
    typist.focus(idle.window());
    printRounds("IDLE", typeRounds(typist, {idle.window(), idle.region(), "BackSpace BackSpace BackSpace"},
                                   rounds, pauseMs));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--plain-editor") == 0) {
        QApplication application(argc, argv);
        return runPlainEditor(QString::fromLocal8Bit(argv[2]));
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("skipped: no X display (set DISPLAY, for example to an Xvfb server's)\n");
        return 0;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::printf("skipped: xdotool not installed\n");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 20) : 3;
    // A quick typist's pace: the next key comes this long after the last one showed.
    const int pauseMs = argc > 2 ? std::clamp(std::atoi(argv[2]), 0, 1000) : 40;
    std::printf("keys typed into the launched app until its pixels change, a pause of %d ms after each key "
                "(aims: 95 %% of keys under 4 ms at 10,000 lines, under 10 ms at 100,000)\n", pauseMs);
    benchFile(QStringLiteral("10,000 lines"), QStringLiteral("script10k.py"), benchscripts::pythonSource(10000),
              rounds, pauseMs);
    benchFile(QStringLiteral("100,000 short lines"), QStringLiteral("short100k.py"),
              benchscripts::shortLines(100000), rounds, pauseMs);
    return 0;
}
