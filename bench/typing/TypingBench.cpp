// Times a keystroke through the editor's typing rules in a code screen holding a 10,000-line file:
// a plain character, "(" (which closes its pair) and Return with auto-indent, each with its repaint
// and the completion request it writes (the mailbox is emptied before each key, as the Python side
// would). Aim: under 5 ms each, as the code view bench measures a plain keystroke.
// Run by hand: build/bench/typing_bench
#include "BenchSource.h"
#include "AppBench.h"

#include "Doc/PyEditorView.h"
#include "Python/PyInterface.h"
#include <QApplication>
#include <QRandomGenerator>
#include <QTextBlock>
#include <cstdio>

namespace {

constexpr int lineCount = 10000;
constexpr int keysPerKind = 200;

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    prepareAppEnvironment(home);
    QApplication app(argc, argv);

    kit::Window window;
    window.resize(900, 800);
    PyCodeView* screen = showScriptScreen(window, home, "big.py", typingbench::pythonModule(lineCount).toUtf8());
    if (!screen)
        return 1;
    kit::TextView* inner = screen->editorView()->textView()->textView();
    inner->becomeFirstResponder();

    struct Kind {
        const char* name;
        std::function<void()> press;
    } kinds[] = {
        {"plain character", [&] { QTest::keyClicks(inner, "a"); }},
        {"\"(\" with its pair", [&] { QTest::keyClicks(inner, "("); }},
        {"Return with auto-indent", [&] { QTest::keyClick(inner, Qt::Key_Return); }},
    };
    QRandomGenerator random(11);
    std::printf("a keystroke through the typing rules in %d lines, with its repaint:\n", lineCount);
    for (const Kind& kind : kinds) {
        std::vector<double> times;
        for (int i = 0; i < keysPerKind; ++i) {
            // At the end of a random line inside a function, where Return indents.
            const QTextBlock block = inner->document()->findBlockByNumber(4 + random.bounded(lineCount - 10));
            inner->setSelectedRange({block.position() + block.length() - 1, 0});
            PyInterface::setUserInput(std::nullopt);
            QElapsedTimer timer;
            timer.start();
            kind.press();
            inner->viewport()->repaint();
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        const double worst = *std::max_element(times.begin(), times.end());
        std::printf("  %-24s median %.3f ms, max %.3f ms over %d keys (aim < 5 ms)\n", kind.name,
                    typingbench::median(times), worst, keysPerKind);
    }
    std::fflush(stdout);
    std::_Exit(0);
}
