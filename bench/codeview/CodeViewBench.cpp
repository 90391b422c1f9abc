// Times the code view on a 10,000-line Python file and on 100,000 short lines: opening it coloured,
// typing into it, and the quote that opens a triple-quoted string; with a display (under Xvfb, say) also
// keys typed through the X server until the pixels change, beside IDLE on the same text.
// Also times a console-style text view receiving 200,000 appended lines and rewrites of its last line.
// Run by hand: build/bench/codeview_bench, or DISPLAY=:1 QT_QPA_PLATFORM=xcb build/bench/codeview_bench
#include "Platform/CodeView/CodeView.h"
#include "Platform/CodeView/DefaultSourceCodeTheme.h"
#include "Platform/CodeView/PythonLexer.h"
#include "BenchScripts.h"
#include "IdlePeer.h"
#include "KeyToPixels.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextLayout>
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

bool coloured(const QTextBlock& block) { return block.isValid() && !block.layout()->formats().isEmpty(); }

// Opening: until the first paint (the lines on screen coloured), until every line is coloured, and the
// longest the event loop stood still meanwhile. Then keys anywhere with their repaint, and the quote
// that opens a triple-quoted string near the top, which recolours every line after it.
void offscreenFigures(kit::CodeView& view, const QString& source)
{
    kit::TextView* text = view.textView();
    QElapsedTimer timer;
    double firstPaint = 0, whole = 0;
    const double stall = benchkeys::longestStall([&] {
        timer.start();
        view.setText(source);
        text->viewport()->repaint();
        firstPaint = ms(timer);
        while (view.isColouring())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        whole = ms(timer);
    });
    std::printf("  open: first coloured paint %.1f ms, every line coloured %.1f ms, longest stall %.1f ms "
                "(aims: < 100 ms at 10,000 lines, < 300 ms at 100,000, no stall over 50 ms)\n",
                firstPaint, whole, stall);

    const int lines = text->document()->blockCount();
    text->setFocus();
    QRandomGenerator random(7);
    const QString keys = "abcdefghij_ (),.=+1234";
    std::vector<double> plain;
    for (int i = 0; i < 400; ++i) {
        const int line = random.bounded(lines);
        text->setSelectedRange({text->document()->findBlockByNumber(line).position(), 0});
        text->viewport()->repaint();
        const bool erase = i % 4 == 3;
        const QChar key = keys[random.bounded(int(keys.size()))];
        timer.restart();
        if (erase)
            QTest::keyClick(text, Qt::Key_Delete);
        else
            QTest::keyClick(text, key.toLatin1());
        text->viewport()->repaint();
        plain.push_back(ms(timer));
    }
    const Stats typed = stats(plain);
    std::printf("  keystroke anywhere, with its repaint: median %.3f ms, 95th percentile %.3f ms, max %.3f ms "
                "over %zu keys\n",
                typed.median, benchkeys::percentile(plain, 0.95), typed.max, plain.size());

    // The widest line shrinking makes the layout look for the new widest one.
    QTextBlock widest = text->document()->firstBlock();
    for (QTextBlock block = widest; block.isValid(); block = block.next())
        if (block.length() > widest.length())
            widest = block;
    std::vector<double> shrinking;
    for (int i = 0; i < 20; ++i) {
        text->setSelectedRange({widest.position() + widest.length() - 1, 0});
        timer.restart();
        QTest::keyClick(text, Qt::Key_Backspace);
        text->viewport()->repaint();
        shrinking.push_back(ms(timer));
        QTest::keyClick(text, 'x');
    }
    std::printf("  BackSpace at the end of the widest line, with its repaint: median %.3f ms, max %.3f ms\n",
                stats(shrinking).median, stats(shrinking).max);

    text->setSelectedRange({text->document()->findBlockByNumber(10).position(), 0});
    QTest::keyClicks(text, "\"\"");
    text->viewport()->repaint();
    double third = 0, rest = 0;
    const double quoteStall = benchkeys::longestStall([&] {
        timer.restart();
        QTest::keyClick(text, '"');
        text->viewport()->repaint();
        third = ms(timer);
        while (view.isColouring())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        rest = ms(timer);
    });
    std::printf("  third quote of \"\"\" on line 11: shown in %.1f ms, every line recoloured in %.1f ms, "
                "longest stall %.1f ms\n", third, rest, quoteStall);
    view.setText(QString());
}

// The same keys through the X server into the window, timed until its pixels change, beside IDLE on the
// same text.
void realWindowFigures(QWidget& window, kit::CodeView& view, const QString& source)
{
    if (const auto why = benchkeys::unavailable()) {
        std::printf("  real window: skipped: %s\n", qPrintable(*why));
        return;
    }
    QApplication::setCursorFlashTime(0); // a steady caret, so that only the keys change the pixels
    view.setText(source);
    while (view.isColouring())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    kit::TextView* text = view.textView();
    benchkeys::Typist typist;
    typist.focus(window.winId());
    text->setFocus();
    const auto toLine = [&] {
        text->setSelectedRange({text->document()->findBlockByNumber(10).position(), 0});
        benchkeys::Typist::settle(100);
    };
    benchkeys::printFigures("Tidewell", "real window",
                            benchkeys::typeKeys(typist, window.winId(), QRect(QPoint(0, 0), window.size()), toLine));
    view.setText(QString());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench%1.py").arg(source.size()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(source.toUtf8()) < 0)
        return;
    file.close();
    benchkeys::printIdleFigures(typist, path, "real window");
}

// One line of a megabyte (data pasted into a script, say), on screen as it comes in: until every part
// is in and coloured, and the longest the event loop stood still meanwhile.
void oneLongLine(kit::CodeView& view)
{
    QString line = QStringLiteral("data = [");
    while (line.size() < 1000000)
        line += QStringLiteral("12345, 'abc', ");
    line += u']';
    QElapsedTimer timer;
    double whole = 0;
    const double stall = benchkeys::longestStall([&] {
        timer.start();
        view.setText(line);
        while (view.isColouring() || view.textView()->isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        whole = ms(timer);
    });
    std::printf("one line of %lld units: in and coloured %.1f ms, longest stall %.1f ms\n",
                static_cast<long long>(line.size()), whole, stall);
    view.setText(QString());
}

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
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the editor's window was not shown; nothing measured\n");
        return 1;
    }

    for (const int lines : {10000, 100000}) {
        const QString source = lines == 10000 ? pythonFile(lines) : QString::fromLatin1(benchscripts::shortLines(lines));
        std::printf("%d lines (%lld units):\n", lines, static_cast<long long>(source.size()));
        offscreenFigures(*view, source);
        realWindowFigures(window, *view, source);
    }
    oneLongLine(*view);

    // The console's use: long output appended at the end, and the last line rewritten.
    kit::TextView console(&window);
    console.setGeometry(0, 0, 900, 300);
    console.setEditable(false);
    console.show();
    const kit::Attributes blue{{kit::AttributeKey::ForegroundColor, kit::Color::srgbHex(0x336699)}};
    QElapsedTimer timer;
    timer.start();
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
