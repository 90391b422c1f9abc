// Times one long line printed by a script through the whole app, for lines of 100 kB, 1 MB and 10 MB:
// from the tap on Run until the line shows in the console pane, and the longest turn of the main loop
// meanwhile (how long a key press would have waited). Beside it, the same print in xterm under Xvfb:
// the time until the write to the terminal returns. Aim: no turn over 100 ms, total within 3 times
// xterm's. Run by hand: build/bench/long_line_bench [ROUNDS]
#include "AppBench.h"
#include "Doc/PyConsoleView.h"
#include "Doc/PyEditorView.h"
#include "Extensions/ConsoleTextView.h"
#include "Platform/UI/BarButtonItem.h"
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const qsizetype lineLengths[] = {100 * 1000, 1000 * 1000, 10 * 1000 * 1000};

QByteArray scriptFor(qsizetype length)
{
    return "import sys\nsys.stdout.write('z' * " + QByteArray::number(length) + " + '\\n')\n";
}

// The print in xterm on a display of its own: seconds until the write returned, or -1.
class Terminal {
public:
    Terminal() : m_display(QStringLiteral(":%1").arg(90 + QCoreApplication::applicationPid() % 100))
    {
        m_server.start(QStandardPaths::findExecutable("Xvfb"), {m_display, "-screen", "0", "1280x1024x24"});
        m_server.waitForStarted();
        QThread::msleep(500);
    }
    ~Terminal()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    static QString missing()
    {
        for (const char* tool : {"xterm", "Xvfb"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return tool;
        return {};
    }

    double printMs(qsizetype length, const QString& folder)
    {
        const QString result = folder + "/xterm-time.txt";
        QFile::remove(result);
        // Waits for the window to be up, then times the write of the line.
        const QString timed = QStringLiteral("import sys, time\ntime.sleep(0.5)\nt = time.perf_counter()\n"
                                             "sys.stdout.write('z' * %1 + '\\n')\nsys.stdout.flush()\n"
                                             "open(%2, 'w').write(str(time.perf_counter() - t))\n")
                                  .arg(length)
                                  .arg("'" + result + "'");
        QProcess terminal;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        terminal.setProcessEnvironment(environment);
        terminal.start("xterm", {"-geometry", "100x40", "-e", "/usr/bin/python3", "-c", timed});
        if (!terminal.waitForFinished(600000))
            return -1;
        QFile file(result);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return file.readAll().toDouble() * 1000;
    }

private:
    QString m_display;
    QProcess m_server;
};

struct Figures {
    double shownMs = -1;
    double longestTurnMs = 0;
};

Figures throughApp(PyCodeView* screen, qsizetype length)
{
    Figures figures;
    if (!waitUntilIdle(screen))
        return figures;
    screen->editorView()->textView()->setText(QString::fromUtf8(scriptFor(length)));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(screen->runBarButtonItem()->view(), Qt::LeftButton);
    ConsoleTextView* console = screen->consoleView()->textView();
    const auto shown = [&] { return console->length() > length && !console->isShowingOutput(); };
    if (waitMs(shown, 600000, &figures.longestTurnMs) >= 0) {
        console->viewport()->repaint();
        figures.shownMs = clock.nsecsElapsed() / 1e6;
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp bench(argc, argv, "long_line.py", scriptFor(lineLengths[0]));
    PyCodeView* screen = bench.screen;
    if (!screen)
        return 1;
    const int rounds = bench.rounds;
    QTemporaryDir& home = bench.home;
    screen->showConsole(false);

    const QString missing = Terminal::missing();
    std::unique_ptr<Terminal> terminal;
    if (missing.isEmpty())
        terminal = std::make_unique<Terminal>();
    else
        std::printf("xterm: skipped: %s not installed\n", qPrintable(missing));

    std::printf("one long line: from the tap on Run until it shows, and the longest main-loop turn meanwhile\n");
    for (const qsizetype length : lineLengths) {
        std::vector<double> shownTimes, turns, terminalTimes;
        for (int round = 0; round < rounds; ++round) {
            const Figures figures = throughApp(screen, length);
            shownTimes.push_back(figures.shownMs);
            turns.push_back(figures.longestTurnMs);
            if (terminal)
                terminalTimes.push_back(terminal->printMs(length, home.path()));
        }
        const double bestShown = *std::min_element(shownTimes.begin(), shownTimes.end());
        const double worstTurn = *std::max_element(turns.begin(), turns.end());
        std::printf("%9lld characters: app %.0f ms, longest turn %.1f ms (aim: under 100)", static_cast<long long>(length),
                    bestShown, worstTurn);
        if (terminal) {
            const double bestTerminal = *std::min_element(terminalTimes.begin(), terminalTimes.end());
            std::printf(", xterm %.0f ms, ratio %.2f (aim: within 3)", bestTerminal, bestShown / bestTerminal);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    terminal.reset();
    // The interpreter is never finalised; leave without tearing the screens down under it.
    std::_Exit(0);
}
