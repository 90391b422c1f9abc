// Times the console pane receiving 200,000 short lines in 64 KB chunks, as the bridge delivers a fast
// printing script's output, until the last line shows. Also times progress rewrites (carriage
// returns) on that long text, and prints the resident memory once the output shows. Then 100,000
// lines of 200 characters, all ASCII and with one "é" each, and their ratio (aim: within 1.2).
// Run by hand: build/bench/console_bench [ROUNDS]
#include "Doc/PyConsoleView.h"
#include "Extensions/ConsoleTextView.h"
#include "LastLineShows.h"
#include "ResidentMemory.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int lineCount = 200000;
constexpr int wideLineCount = 100000;
constexpr qsizetype chunkSize = 64 * 1024;

// Lines of 200 characters ending in "line N", with an "é" among the first ones or none.
QString wideLine(int index, bool accent)
{
    const QString end = QStringLiteral("line %1").arg(index);
    QString line(200 - end.size(), u'x');
    if (accent)
        line[100] = QChar(0xE9);
    return line + end;
}

std::vector<QString> chunks(int count, const std::function<QString(int)>& lineAt)
{
    std::vector<QString> result;
    QString chunk;
    for (int i = 0; i < count; ++i) {
        chunk += lineAt(i) + u'\n';
        if (chunk.size() >= chunkSize) {
            result.push_back(chunk);
            chunk.clear();
        }
    }
    result.push_back(chunk);
    return result;
}

struct Round {
    double appendMs;  // all chunks appended, the main queue turning between them
    double showMs;    // from the first chunk until the last line is painted at the bottom
    double rewriteMs; // mean of one carriage-return rewrite on the long text
    double memoryMb;  // resident memory once the last line shows
};

Round runRound(const std::vector<QString>& parts, int count)
{
    kit::Window window;
    auto* console = new PyConsoleView;
    window.resize(800, 320);
    window.setRootViewController(new kit::NavigationController(console));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the console's window was not shown; nothing measured\n");
        std::exit(1);
    }
    const kit::Color color = kit::Color::black();

    QElapsedTimer clock;
    clock.start();
    for (const QString& part : parts) {
        console->outInfo(part, color);
        QCoreApplication::processEvents(); // the main queue paints between bridge deliveries
    }
    const double appendMs = clock.nsecsElapsed() / 1e6;
    console->textView()->scrollToBottom(); // the run's end scrolls to the last line
    console->textView()->viewport()->repaint();
    QCoreApplication::processEvents();
    const double showMs = clock.nsecsElapsed() / 1e6;
    if (!lastLineShows(console->textView(), count - 1))
        std::fprintf(stderr, "the last line does not show\n");
    const double memoryMb = residentMb();

    constexpr int rewrites = 200;
    clock.restart();
    for (int i = 0; i < rewrites; ++i) {
        console->outInfo(QStringLiteral("\r%1%").arg(i % 100), color);
        QCoreApplication::processEvents();
    }
    const double rewriteMs = clock.nsecsElapsed() / 1e6 / rewrites;
    return {appendMs, showMs, rewriteMs, memoryMb};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const std::vector<QString> parts = chunks(lineCount, [](int i) { return QStringLiteral("line %1").arg(i); });
    std::printf("console: %d lines in %zu chunks of about %lld KB\n", lineCount, parts.size(),
                static_cast<long long>(chunkSize / 1024));
    std::vector<double> shows;
    for (int round = 1; round <= rounds; ++round) {
        const Round r = runRound(parts, lineCount);
        shows.push_back(r.showMs);
        std::printf("round %d: appended %.1f ms, last line shown %.1f ms, one rewrite %.3f ms, resident memory %.0f MB\n",
                    round, r.appendMs, r.showMs, r.rewriteMs, r.memoryMb);
    }
    std::printf("median of %d rounds: last line shown after %.1f ms\n", rounds, median(shows));

    const std::vector<QString> ascii = chunks(wideLineCount, [](int i) { return wideLine(i, false); });
    const std::vector<QString> accented = chunks(wideLineCount, [](int i) { return wideLine(i, true); });
    std::vector<double> asciiShows, accentShows, ratios;
    for (int round = 1; round <= rounds; ++round) {
        asciiShows.push_back(runRound(ascii, wideLineCount).showMs);
        accentShows.push_back(runRound(accented, wideLineCount).showMs);
        ratios.push_back(accentShows.back() / asciiShows.back());
        std::printf("round %d: %d lines of 200 characters shown after %.1f ms, with one \"é\" each %.1f ms, ratio %.2f\n",
                    round, wideLineCount, asciiShows.back(), accentShows.back(), ratios.back());
    }
    std::printf("median of %d rounds: ASCII %.1f ms, one \"é\" a line %.1f ms, ratio %.2f (aim: within 1.2)\n", rounds,
                median(asciiShows), median(accentShows), median(ratios));
    return 0;
}
