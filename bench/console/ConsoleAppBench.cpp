// Times a script printing 200,000 short lines (or LINES) through the whole app: from the tap on Run in a
// code screen until its last line shows in the console pane (the interpreter, the bridge, the routing to
// the screen and the console), against `/usr/bin/python3 SCRIPT > file` in the same run, as a ratio, and
// prints the app's resident memory before the first run and after each.
// Aims: within 1.6 times, and under 150 MB after a run of 1,000,000 lines. Run by hand: build/bench/console_app_bench [ROUNDS] [LINES]
#include "AppBench.h"
#include "Doc/PyConsoleView.h"
#include "Extensions/ConsoleTextView.h"
#include "LastLineShows.h"
#include "ResidentMemory.h"
#include "Platform/UI/BarButtonItem.h"
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray scriptPrinting(int lineCount)
{
    return QByteArray("for i in range(") + QByteArray::number(lineCount) + "):\n    print('line', i)\n";
}

double plainPythonMs(const QString& scriptPath, const QString& outputPath)
{
    QProcess python;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("PYTHONUNBUFFERED");
    python.setProcessEnvironment(environment);
    python.setStandardOutputFile(outputPath);
    QElapsedTimer clock;
    clock.start();
    python.start("/usr/bin/python3", {scriptPath});
    if (!python.waitForFinished(600000) || python.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const int lineCount = argc > 2 ? std::max(1, atoi(argv[2])) : 200000;
    BenchApp bench(argc, argv, "many_lines.py", scriptPrinting(lineCount));
    PyCodeView* screen = bench.screen;
    if (!screen)
        return 1;
    const int rounds = bench.rounds;
    QTemporaryDir& home = bench.home;
    const QString scriptPath = screen->docpath();

    std::printf("%d lines: from the tap on Run until the last line shows in the console pane\n", lineCount);
    std::printf("resident memory before the first run: %.0f MB\n", residentMb());
    std::vector<double> appTimes, plainTimes, ratios, memory;
    for (int round = 1; round <= rounds; ++round) {
        if (!waitUntilIdle(screen))
            return 1;
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(screen->runBarButtonItem()->view(), Qt::LeftButton);
        if (waitMs([&] { return lastLineShows(screen->consoleView()->textView(), lineCount - 1); }, 600000) < 0) {
            std::fprintf(stderr, "the last line never showed\n");
            return 1;
        }
        const double appMs = clock.nsecsElapsed() / 1e6;
        const double plainMs = plainPythonMs(scriptPath, home.filePath("plain-output.txt"));
        appTimes.push_back(appMs);
        plainTimes.push_back(plainMs);
        ratios.push_back(appMs / plainMs);
        memory.push_back(residentMb());
        std::printf("round %d: app %.0f ms, python3 > file %.0f ms, ratio %.2f, resident memory %.0f MB\n", round,
                    appMs, plainMs, ratios.back(), memory.back());
    }
    // The median of the rounds: a best over best would pair two lucky rounds that never ran together.
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("median of %d rounds: app %.0f ms, python3 > file %.0f ms, ratio %.2f (aim: within 1.6), "
                "resident memory %.0f MB (aim: under 150)\n",
                rounds, median(appTimes), median(plainTimes), median(ratios), median(memory));
    std::fflush(stdout);
    // The interpreter is never finalised; leave without tearing the screens down under it.
    std::_Exit(0);
}
