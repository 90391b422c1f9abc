// Times the code view on a 10,000-line Python file: opening it fully coloured, and typing into it.
// Also times a console-style text view receiving 200,000 appended lines and rewrites of its last line.
// Aims: open under 200 ms, a keystroke under 5 ms. Run by hand: build/bench/codeview_bench
#include "Platform/CodeView/CodeView.h"
#include "Platform/CodeView/DefaultSourceCodeTheme.h"
#include "Platform/CodeView/PythonLexer.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

struct PythonDelegate : kit::CodeViewDelegate {
    std::unique_ptr<kit::Lexer> lexerForSource(const QString&) override { return std::make_unique<kit::PythonLexer>(); }
};

QString pythonFile(int lines)
{
    const QStringList block = {
        "class Model%1(object):",
        "    \"\"\"A model with a docstring",
        "    that spans lines.\"\"\"",
        "",
        "    def step(self, x, rate=0.5):  # one update",
        "        if x is None or rate < 0:",
        "            raise ValueError('bad input: %s' % x)",
        "        y = [v * 2 for v in range(100) if v % 3]",
        "        print(\"step\", self.value, y[-1])",
        "        return self.value + 42",
    };
    QStringList out;
    for (int i = 0; out.size() < lines; ++i)
        for (const QString& line : block)
            if (out.size() < lines)
                out << (line.contains("%1") ? line.arg(i) : line);
    return out.join('\n');
}

struct Stats {
    double mean, median, max;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()), v[v.size() / 2], v.back()};
}

double ms(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QWidget window;
    window.resize(900, 700);
    auto* view = new kit::CodeView(&window);
    view->setGeometry(0, 0, 900, 700);
    PythonDelegate delegate;
    view->setDelegate(&delegate);
    view->setTheme(kit::DefaultSourceCodeTheme());
    window.show();
    QTest::qWaitForWindowExposed(&window);

    const QString source = pythonFile(10000);
    QElapsedTimer timer;
    timer.start();
    view->setText(source);
    const double colour = ms(timer);
    view->repaint();
    const double open = ms(timer);
    std::printf("open 10,000 lines (%lld units): coloured in %.1f ms, first paint at %.1f ms (aim < 200 ms)\n",
                static_cast<long long>(source.size()), colour, open);

    kit::TextView* text = view->textView();
    text->setFocus();
    QRandomGenerator random(7);
    const QString keys = "abcdefghij_ (),.=+1234";
    std::vector<double> plain;
    for (int i = 0; i < 400; ++i) {
        const int line = random.bounded(10000);
        text->setSelectedRange({text->document()->findBlockByNumber(line).position(), 0});
        const QChar key = keys[random.bounded(int(keys.size()))];
        timer.restart();
        QTest::keyClick(text, key.toLatin1());
        text->viewport()->repaint();
        plain.push_back(ms(timer));
    }
    const Stats typed = stats(plain);
    std::printf("keystroke anywhere, with its repaint: mean %.3f ms, median %.3f ms, max %.3f ms over %zu keys (aim < 5 ms)\n",
                typed.mean, typed.median, typed.max, plain.size());

    // A quote that opens a triple-quoted string near the top recolours every line after it, by nature.
    text->setSelectedRange({text->document()->findBlockByNumber(5).position(), 0});
    std::vector<double> opening;
    for (int i = 0; i < 3; ++i) {
        timer.restart();
        QTest::keyClick(text, '\'');
        text->viewport()->repaint();
        opening.push_back(ms(timer));
    }
    std::printf("typing ''' on line 6 (recolours the 9,994 lines below when it opens a string): %.1f, %.1f, %.1f ms\n",
                opening[0], opening[1], opening[2]);

    // The console's use: long output appended at the end, and the last line rewritten.
    kit::TextView console(&window);
    console.setGeometry(0, 0, 900, 300);
    console.setEditable(false);
    console.show();
    const kit::Attributes blue{{kit::AttributeKey::ForegroundColor, kit::Color::srgbHex(0x336699)}};
    timer.restart();
    for (int i = 0; i < 200000; ++i)
        console.appendAttributedText(kit::AttributedString(QString("output line %1\n").arg(i), blue));
    const double append = ms(timer);
    std::vector<double> rewrites;
    const qsizetype base = console.length();
    for (int i = 0; i <= 100; ++i) {
        timer.restart();
        console.replaceAttributedText({base, console.length() - base}, kit::AttributedString(QString("%1%").arg(i), blue));
        rewrites.push_back(ms(timer));
    }
    const Stats rewrite = stats(rewrites);
    std::printf("console: 200,000 appended lines in %.0f ms (%.3f ms each); rewriting the last line: mean %.3f ms, "
                "max %.3f ms\n", append, append / 200000, rewrite.mean, rewrite.max);
    return 0;
}
