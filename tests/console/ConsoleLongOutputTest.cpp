#include "ConsoleHarness.h"
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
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

// The window keeps turning while a long output is shown: an event posted once the whole output has
// been handed over is handled before the console has shown it all. Every block of the text stays
// short, so no single layout takes long, and the text reads and copies exactly as it was printed.
TEST_P(LongOutput, ShowsInSlicesAndReadsAndCopiesExactly)
{
    const Shape& shape = GetParam();
    ShownConsole shown({500, 300});
    shown.console->outInfo("before\n", plain);
    deliver(shown.console, shape.output);
    const QString expected = "before\n" + shape.output;
    EXPECT_TRUE(shown.text()->text() == expected) << shape.name;

    bool handled = false;
    bool stillShowing = false;
    QTimer::singleShot(0, [&] {
        handled = true;
        stillShowing = shown.text()->isShowingOutput();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.text()->isShowingOutput(); }, 120000)) << shape.name;
    EXPECT_TRUE(handled);
    EXPECT_TRUE(stillShowing) << shape.name << ": the posted event waited for the whole output";

    EXPECT_EQ(shown.text()->text().size(), expected.size()) << shape.name;
    EXPECT_TRUE(shown.text()->text() == expected) << shape.name;
    for (QTextBlock block = shown.text()->document()->begin(); block.isValid(); block = block.next())
        ASSERT_LE(block.length(), 2 * ConsoleStoredForm::pieceLength) << shape.name;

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
                                                 QString::fromUtf8("😀é").repeated(100000) + u'\n'}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::to_string(info.index); });

// A fast script's output arrives a line per bridge call. Each change of the text is laid out anew, so
// the lines of one turn go in as one change (and a long output in a few changes of some thousand
// characters each), not as a change per line.
TEST(ConsoleLongOutput, OutputArrivingALineAtATimeIsLaidOutInFewChanges)
{
    ShownConsole shown;
    int changes = 0;
    QObject::connect(shown.text()->document(), &QTextDocument::contentsChange, [&] { ++changes; });
    QString expected;
    for (int i = 0; i < 3000; ++i) {
        const QString line = QString::number(i) + u'\n';
        shown.console->outInfo(line, plain);
        expected += line;
    }
    EXPECT_LE(changes, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.text()->isShowingOutput(); }, 60000));
    EXPECT_LE(changes, 1 + expected.size() / 4096 + 1);
    EXPECT_TRUE(shown.text()->text() == expected);
}

// The pieces a long line is kept in are whole rows, so the line reads on from one piece to the next
// with no short row that would look like a line break.
TEST(ConsoleLongOutput, ALongLineShowsNoShortRowBetweenItsPieces)
{
    ShownConsole shown({500, 300});
    shown.console->outInfo("before\n", plain);
    deliver(shown.console, QString(300000, u'z') + u'\n');
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.text()->isShowingOutput(); }, 60000));
    QAbstractTextDocumentLayout* layout = shown.text()->document()->documentLayout();
    const QTextBlock first = shown.text()->document()->begin().next();
    layout->blockBoundingRect(first);
    ASSERT_GT(first.layout()->lineCount(), 1);
    const int columns = first.layout()->lineAt(0).textLength();
    int rows = 0;
    for (QTextBlock block = first; block.next().isValid(); block = block.next()) {
        layout->blockBoundingRect(block);
        for (int i = 0; i < block.layout()->lineCount(); ++i, ++rows)
            ASSERT_EQ(block.layout()->lineAt(i).textLength(), columns) << "row " << rows;
    }
}

TEST(ConsoleLongOutput, ARewriteWhileOutputIsStillShowingReplacesItsTail)
{
    ShownConsole shown;
    shown.console->outInfo("X", plain);
    shown.console->outInfo("\r" + QString(300000, u'a'), plain);
    ASSERT_TRUE(shown.text()->isShowingOutput());
    shown.console->outInfo("\rdone\n", plain);
    EXPECT_EQ(shown.text()->text(), "Xdone\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.text()->isShowingOutput(); }, 60000));
    EXPECT_EQ(shown.text()->text(), "Xdone\n");
}

TEST(ConsoleLongOutput, ASnapshotTakenWhileOutputIsStillShowingKeepsAllBeforeIt)
{
    ShownConsole shown;
    const QString printed = lines(20000, 30) + QString(100000, u'y');
    shown.console->outInfo(printed, plain);
    shown.console->outInfo("\r1", plain);
    shown.console->outInfo("\r22\n", plain);
    ASSERT_TRUE(shown.text()->isShowingOutput());
    shown.console->outInfo("\r3", plain);
    EXPECT_TRUE(shown.text()->text() == printed + "3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.text()->isShowingOutput(); }, 60000));
    EXPECT_TRUE(shown.text()->text() == printed + "3");
    EXPECT_EQ(shown.text()->length(), shown.console->snapshotLength().value_or(0) + 1);
}

// The first line shown at the top of the console.
int topLine(ConsoleTextView* text)
{
    const int position = text->cursorForPosition(QPoint(1, 1)).position();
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.text()->isShowingOutput(); }, 60000));
    EXPECT_EQ(bar->value(), 0);

    deliver(shown.console, lines(20000, 40) + "the last line\n");
    shown.text()->scrollToBottom(); // the run ends while its output is still being shown
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.text()->isShowingOutput(); }, 60000));
    QTest::qWait(10);
    EXPECT_EQ(bar->value(), bar->maximum());
    const int bottomLine = int(shown.text()->text().count(u'\n')) - 1;
    const int position = shown.text()->cursorForPosition(QPoint(1, shown.text()->viewport()->height() - 25)).position();
    EXPECT_GE(int(shown.text()->text().left(position).count(u'\n')), bottomLine - 1);
}

} // namespace
