// Times completion through the whole app: from the keystroke that asks for completions in a code
// screen holding a 500-line file until the completion bar shows jedi's cells (the mailbox, the
// interpreter's loop, jedi, the bridge, the routing and the bar), cold (the first request after
// launch) and warm (median of the next 50), against jedi's completion of the same text called
// directly in python3. Aim: warm within 1.5 times bare jedi and under 100 ms.
// Run by hand: build/bench/completion_app_bench
#include "AppBench.h"
#include "BenchSource.h"

#include "Doc/PyCompView.h"
#include "Doc/PyEditorView.h"
#include <QProcess>
#include <cstdio>

namespace {

constexpr int lineCount = 500;
constexpr int warmRounds = 50;

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    prepareAppEnvironment(home);
    QApplication app(argc, argv);

    const QByteArray module = typingbench::pythonModule(lineCount).toUtf8() + "\n";
    const QString path = home.filePath("Documents/module.py");
    const QString reference = home.filePath("reference.py");
    QFile referenceFile(reference);
    if (!referenceFile.open(QIODevice::WriteOnly) || referenceFile.write(module + "p") != module.size() + 1)
        return 1;
    referenceFile.close();

    // The peer first, so that the app's interpreter does not share the machine with it.
    QProcess python;
    python.start("/usr/bin/python3", {JEDI_REFERENCE, reference, path, QString::number(warmRounds)});
    if (!python.waitForFinished(300000) || python.exitCode() != 0) {
        std::printf("skipped: python3 with jedi did not run (%s)\n", python.readAllStandardError().constData());
        return 0;
    }
    const QStringList peer = QString::fromUtf8(python.readAllStandardOutput()).split(u' ');
    const double peerCold = peer.value(0).toDouble();
    const double peerWarm = peer.value(1).toDouble();

    startAppInterpreter();
    kit::Window window;
    window.resize(800, 900);
    PyCodeView* screen = showScriptScreen(window, home, "module.py", module);
    if (!screen) {
        std::fprintf(stderr, "the code screen did not appear\n");
        return 1;
    }
    kit::TextView* inner = screen->editorView()->textView()->textView();
    PyCompView* bar = screen->editorView()->suggestionsCollectionView();
    inner->becomeFirstResponder();
    inner->setSelectedRange({inner->length(), 0});
    const auto shows = [&] { return bar->isVisible() && bar->numberOfItems() > 0; };

    // One round: "p" asks for completions and the bar fills; Backspace leaves a line break before the
    // caret, which empties and hides the bar, ready for the next round.
    std::vector<double> warm;
    double cold = -1;
    for (int round = 0; round <= warmRounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        QTest::keyClicks(inner, "p");
        if (waitMs(shows, 60000) < 0) {
            std::fprintf(stderr, "no completions showed in round %d\n", round);
            return 1;
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        if (round == 0)
            cold = ms;
        else
            warm.push_back(ms);
        // A hand on the keyboard is never as quick as the turn that stores an answer.
        if (waitMs([&] { return !screen->editorView()->isLoadOver(); }, 5000) < 0)
            return 1;
        QTest::keyClick(inner, Qt::Key_Backspace);
        if (waitMs([&] { return !bar->isVisible() && !screen->editorView()->isLoadOver(); }, 5000) < 0) {
            std::fprintf(stderr, "the bar stayed after Backspace in round %d\n", round);
            return 1;
        }
    }
    const double warmMedian = typingbench::median(warm);
    std::printf("completion of \"p\" at the end of %d lines, keystroke to cells shown:\n", lineCount);
    std::printf("  cold (first after launch): app %.1f ms, python3 jedi %.1f ms (import included)\n", cold, peerCold);
    std::printf("  warm (median of %d): app %.1f ms, python3 jedi %.1f ms, ratio %.2f (aim: within 1.5, under 100 ms)\n",
                warmRounds, warmMedian, peerWarm, warmMedian / peerWarm);
    std::fflush(stdout);
    // The interpreter is never finalised; leave without tearing the screens down under it.
    std::_Exit(0);
}
