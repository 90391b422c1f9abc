// Times output of every shape printed by a script through the whole app: one long line of 100 kB, 1 MB
// and 10 MB, 1,000,000 short lines and 100,000 lines of 200 characters. For each, the time from the tap
// on Run until the output shows in the console pane, and the longest turn of the main loop meanwhile
// (how long a key press would have waited). Beside it, the same script in xterm under Xvfb: the time
// until its writes to the terminal return. Aim: no turn over 100 ms, total within 3 times xterm's.
// Run by hand: build/bench/long_line_bench [ROUNDS]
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

struct Shape {
    const char* name;
    QByteArray script; // prints `length` characters in all
    qsizetype length;
};

const Shape shapes[] = {
    {"a line of 100 kB", "print('z' * 100000)\n", 100001},
    {"a line of 1 MB", "print('z' * 1000000)\n", 1000001},
    {"a line of 10 MB", "print('z' * 10000000)\n", 10000001},
    {"1,000,000 short lines", "for i in range(1000000):\n    print('short')\n", 6000000},
    {"100,000 lines of 200", "line = 'x' * 199\nfor i in range(100000):\n    print(line)\n", 20000000},
};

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

    double runMs(const QByteArray& script, const QString& folder)
    {
        const QString result = folder + "/xterm-time.txt";
        QFile::remove(result);
        // Waits for the window to be up, then times the script.
        const QString timed = "import sys, time\ntime.sleep(0.5)\nt = time.perf_counter()\n" + QString::fromUtf8(script)
                              + QStringLiteral("sys.stdout.flush()\nopen(%1, 'w').write(str(time.perf_counter() - t))\n")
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

Figures throughApp(PyCodeView* screen, const Shape& shape)
{
    Figures figures;
    if (!waitUntilIdle(screen))
        return figures;
    screen->editorView()->textView()->setText(QString::fromUtf8(shape.script));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(screen->runBarButtonItem()->view(), Qt::LeftButton);
    ConsoleTextView* console = screen->consoleView()->textView();
    const auto shown = [&] { return console->length() >= shape.length; };
    if (waitMs(shown, 600000, &figures.longestTurnMs) >= 0) {
        console->viewport()->repaint();
        figures.shownMs = clock.nsecsElapsed() / 1e6;
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp bench(argc, argv, "output_shape.py", shapes[0].script);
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

    std::printf("from the tap on Run until the output shows, and the longest main-loop turn meanwhile\n");
    for (const Shape& shape : shapes) {
        std::vector<double> shownTimes, turns, terminalTimes;
        for (int round = 0; round < rounds; ++round) {
            const Figures figures = throughApp(screen, shape);
            shownTimes.push_back(figures.shownMs);
            turns.push_back(figures.longestTurnMs);
            if (terminal)
                terminalTimes.push_back(terminal->runMs(shape.script, home.path()));
        }
        const double bestShown = *std::min_element(shownTimes.begin(), shownTimes.end());
        const double worstTurn = *std::max_element(turns.begin(), turns.end());
        std::printf("%-22s app %.0f ms, longest turn %.1f ms (aim: under 100)", shape.name, bestShown, worstTurn);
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
