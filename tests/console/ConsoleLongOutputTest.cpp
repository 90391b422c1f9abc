#include "ConsoleHarness.h"
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

const kit::Color plain = kit::Color::black();

// Output as the bridge hands it over: calls of at most 256 K characters each.
void deliver(PyConsoleView* console, const QString& output)
{
    constexpr qsizetype callLength = 256 * 1024;
    for (qsizetype at = 0; at < output.size(); at += callLength)
        console->outInfo(output.mid(at, callLength), plain);
}

QString lines(int count, int width)
{
    QString result;
    const QString filler(width, u'x');
    for (int i = 0; i < count; ++i)
        result += QString::number(i) + filler.left(width - QString::number(i).size()) + u'\n';
    return result;
}

struct Shape {
    const char* name;
    QString output;
};

class LongOutput : public ::testing::TestWithParam<Shape> {};

// Output of any shape shows at once: it is measured, not laid out, so the window never waits for it.
// Showing its end lays out only what is in view, and the text reads and copies exactly as it was printed.
TEST_P(LongOutput, ShowsAtOnceAndReadsAndCopiesExactly)
{
    const Shape& shape = GetParam();
    ShownConsole shown({500, 300});
    shown.console->outInfo("before\n", plain);
    deliver(shown.console, shape.output);
    const QString expected = "before\n" + shape.output;
    EXPECT_TRUE(shown.text()->text() == expected) << shape.name;

    const qsizetype laidOut = shown.text()->layoutsMade();
    shown.text()->scrollToBottom();
    shown.text()->viewport()->grab();
    // A layout for each line in view at most (a long line has one for each stretch of rows in view).
    const int rowsShown = int(shown.text()->viewport()->height() / shown.text()->lineStep()) + 2;
    EXPECT_LE(shown.text()->layoutsMade() - laidOut, rowsShown) << shape.name;
    const QRectF last = shown.text()->characterRect(expected.size() - 2);
    EXPECT_GE(last.top(), 0) << shape.name;
    EXPECT_LE(last.bottom(), shown.text()->viewport()->height()) << shape.name;

    EXPECT_EQ(shown.text()->text().size(), expected.size()) << shape.name;
    shown.text()->setFocus();
    QTest::keyClick(shown.text(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(shown.text(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text() == expected) << shape.name;
}

INSTANTIATE_TEST_SUITE_P(Console, LongOutput,
                         ::testing::Values(Shape{"one line of 2,000,000 characters", QString(2000000, u'z') + u'\n'},
                                           Shape{"200,000 short lines", lines(200000, 6)},
                                           Shape{"10,000 lines of 200 characters", lines(10000, 200)},
                                           Shape{"long lines of wide characters",
                                                 QString::fromUtf8("😀é").repeated(100000) + u'\n'},
                                           Shape{"a long Latin line that goes on in wide characters",
                                                 QString::fromUtf8("café ").repeated(60000) + QString::fromUtf8("😀 naïve").repeated(500)
                                                     + u'\n' + lines(100, 5)}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::to_string(info.index); });

// A fast script's output arrives a line per bridge call; none of it is laid out but what shows.
TEST(ConsoleLongOutput, OutputArrivingALineAtATimeLaysOutOnlyWhatShows)
{
    ShownConsole shown;
    const qsizetype laidOut = shown.text()->layoutsMade();
    QString expected;
    for (int i = 0; i < 3000; ++i) {
        const QString line = QString::number(i) + u'\n';
        shown.console->outInfo(line, plain);
        expected += line;
        if (i % 500 == 0)
            QCoreApplication::processEvents();
    }
    shown.text()->viewport()->grab();
    const int rowsShown = int(shown.text()->viewport()->height() / shown.text()->lineStep()) + 2;
    EXPECT_LE(shown.text()->layoutsMade() - laidOut, 2 * rowsShown);
    EXPECT_TRUE(shown.text()->text() == expected);
}

// Every row of a long line is whole: the line reads on from one row to the next with no short row
// that would look like a line break, also after the width changes.
void expectWholeRows(ConsoleTextView* text, qsizetype start, qsizetype length)
{
    const qreal firstRow = text->characterRect(start).top();
    qsizetype columns = 1;
    while (columns < length && text->characterRect(start + columns).top() == firstRow)
        ++columns;
    ASSERT_LT(columns, length);
    EXPECT_EQ(columns, qsizetype(text->viewport()->width() / text->characterRect(start).width()));
    for (qsizetype at = start + columns; at < start + length; at += columns) {
        const QRectF rowStart = text->characterRect(at);
        ASSERT_EQ(rowStart.left(), 0) << "row " << (at - start) / columns;
        ASSERT_GT(rowStart.top(), text->characterRect(at - 1).top()) << "row " << (at - start) / columns;
        ASSERT_EQ(text->characterRect(at - 1).top(), text->characterRect(at - columns).top())
            << "row " << (at - start) / columns;
    }
}

// Spaces never hang past the end of a row, and letters of Latin, Greek and Cyrillic keep the grid of
// the console's fixed-pitch font as ASCII does.
class LongLineRows : public ::testing::TestWithParam<const char*> {};

TEST_P(LongLineRows, ShowWholeRowsAtAnyWidth)
{
    const QString line = QString::fromUtf8(GetParam()).repeated(300000 / int(QString::fromUtf8(GetParam()).size()));
    ShownConsole shown({500, 300});
    shown.console->outInfo("before\n", plain);
    deliver(shown.console, line + u'\n');
    shown.text()->scrollToBottom();
    shown.text()->viewport()->grab();
    expectWholeRows(shown.text(), 7, line.size());

    for (const int width : {730, 310}) {
        shown.window.resize(width, 300);
        shown.console->layoutIfNeeded();
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(shown.text()->viewport()->width() - width) < 40; }, 5000));
        shown.text()->viewport()->grab();
        expectWholeRows(shown.text(), 7, line.size());
    }
    EXPECT_TRUE(shown.text()->text() == "before\n" + line + u'\n');
}

INSTANTIATE_TEST_SUITE_P(Console, LongLineRows, ::testing::Values("z", "ab  cd ", "café ", "αβγ жы ½"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::to_string(info.index); });

TEST(ConsoleLongOutput, ARewriteOfALongTailReplacesIt)
{
    ShownConsole shown;
    shown.console->outInfo("X", plain);
    shown.console->outInfo("\r" + QString(300000, u'a'), plain);
    shown.console->outInfo("\rdone\n", plain);
    EXPECT_EQ(shown.text()->text(), "Xdone\n");
    shown.text()->scrollToBottom();
    EXPECT_EQ(shown.text()->verticalScrollBar()->maximum(), 0);
}

TEST(ConsoleLongOutput, ASnapshotTakenAfterLongOutputKeepsAllBeforeIt)
{
    ShownConsole shown;
    const QString printed = lines(20000, 30) + QString(100000, u'y');
    shown.console->outInfo(printed, plain);
    shown.console->outInfo("\r1", plain);
    shown.console->outInfo("\r22\n", plain);
    shown.console->outInfo("\r3", plain);
    EXPECT_TRUE(shown.text()->text() == printed + "3");
    EXPECT_EQ(shown.text()->length(), shown.console->snapshotLength().value_or(0) + 1);
}

// The first line shown at the top of the console.
int topLine(ConsoleTextView* text)
{
    const qsizetype position = text->positionAt(QPoint(1, 1));
    return int(text->text().left(position).count(u'\n'));
}

void wheel(ConsoleTextView* text, int notches)
{
    const QPoint at(10, 10);
    QWheelEvent event(at, text->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(text->viewport(), &event);
}

TEST(ConsoleScrolling, AWheelNotchMovesThreeLines)
{
    ShownConsole shown({400, 300});
    shown.console->outInfo(lines(400, 10), plain);
    ASSERT_EQ(topLine(shown.text()), 0);
    wheel(shown.text(), 1);
    EXPECT_EQ(topLine(shown.text()), 3);
    wheel(shown.text(), 2);
    EXPECT_EQ(topLine(shown.text()), 9);
    wheel(shown.text(), -3);
    EXPECT_EQ(topLine(shown.text()), 0);
}

QColor shownAtTop(ConsoleTextView* text)
{
    return text->viewport()->grab().toImage().pixelColor(20, 20);
}

// A figure far taller than the console: its top half red, its bottom half blue.
TEST(ConsoleScrolling, EveryPartOfATallFigureCanBeBroughtIntoView)
{
    QTemporaryDir folder;
    QImage figure(300, 2000, QImage::Format_RGB32);
    figure.fill(Qt::red);
    for (int y = 1000; y < 2000; ++y)
        for (int x = 0; x < 300; ++x)
            figure.setPixelColor(x, y, Qt::blue);
    const QString path = folder.filePath("tall.png");
    ASSERT_TRUE(figure.save(path));

    ShownConsole shown({300, 300});
    shown.console->outImage(path);
    shown.console->outInfo("after the figure\n", plain);
    QScrollBar* bar = shown.text()->verticalScrollBar();
    QWidget* viewport = shown.text()->viewport();
    // The figure fills the width of the text (the console less its scroll bar), keeping its proportions.
    const auto figureHeight = [&] { return viewport->width() * 2000 / 300; };
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() >= figureHeight() - viewport->height(); }, 5000))
        << bar->maximum() << " " << figureHeight();

    const int middle = figureHeight() / 2;
    EXPECT_EQ(shownAtTop(shown.text()), QColor(Qt::red));
    bar->setValue(middle - 10); // dragged to just above the middle of the figure
    EXPECT_EQ(bar->value(), middle - 10);
    EXPECT_EQ(shownAtTop(shown.text()), QColor(Qt::blue)); // 20 points down from the top
    bar->setValue(middle - 30);
    EXPECT_EQ(shownAtTop(shown.text()), QColor(Qt::red));
    // Wheel notches walk through the figure in steps of three lines, never past it.
    int before = bar->value();
    wheel(shown.text(), 1);
    EXPECT_GT(bar->value(), before);
    EXPECT_LT(bar->value() - before, shown.text()->viewport()->height() / 2);
}

} // namespace

namespace {

TEST(ConsoleScrolling, OutputLeavesTheViewWhereItIsAndTheRunsEndShowsTheLastLine)
{
    ShownConsole shown({400, 300});
    QScrollBar* bar = shown.text()->verticalScrollBar();
    shown.console->outInfo(lines(300, 10), plain);
    deliver(shown.console, lines(20000, 40));
    QTest::qWait(10);
    EXPECT_EQ(bar->value(), 0);

    deliver(shown.console, lines(20000, 40) + "the last line\n");
    shown.text()->scrollToBottom(); // the run ends
    QTest::qWait(10);
    EXPECT_EQ(bar->value(), bar->maximum());
    const int bottomLine = int(shown.text()->text().count(u'\n')) - 1;
    const qsizetype position = shown.text()->positionAt(QPoint(1, shown.text()->viewport()->height() - 25));
    EXPECT_GE(int(shown.text()->text().left(position).count(u'\n')), bottomLine - 1);
}

} // namespace
