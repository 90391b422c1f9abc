/*
 * Checks what a user sees and does in a shown console: which line is on top, where characters lie,
 * what mouse and keys select, and how few lines are laid out for a long text. The helpers turn a
 * text position into a point and back through characterRect and positionAt, both in viewport
 * coordinates, so a position must be scrolled into view before the mouse is sent to it. Most
 * checks compare positions in the text view with indexes into the same output string.
 */
#include "ConsoleHarness.h"
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

const kit::Color plain = kit::Color::black();

QString numberedLines(int count, int width)
{
    QString result;
    for (int i = 0; i < count; ++i) {
        const QString number = QString::number(i);
        result += number + QString(width - number.size(), u'.') + u'\n';
    }
    return result;
}

// Counts the line breaks before the position, so lines number from 0 and the rows of a wrapped
// line share one number. A position on a line break belongs to the line it ends.
int lineOf(ConsoleTextView* text, qsizetype position)
{
    return int(text->text({0, position}).count(u'\n'));
}

// The point lies just inside the corner, so a row that is partly scrolled off still counts as the
// top one.
int topLine(ConsoleTextView* text)
{
    return lineOf(text, text->positionAt(QPoint(1, 1)));
}

// Scrolls the view so that the row of `position` is at its top.
void scrollTo(ConsoleTextView* text, qsizetype position)
{
    // The rectangle is relative to the viewport, so its top is added to the current scroll value:
    // at 120 with a top of 35.4 the bar goes to 156. Rounding up keeps a sliver of the row before
    // from being taken for the top row. The bar stops at its maximum, so text near the end may not
    // reach the top.
    QScrollBar* bar = text->verticalScrollBar();
    bar->setValue(bar->value() + int(std::ceil(text->characterRect(position).top())));
}

// A quarter of the way into the character is nearer its left edge than its right, so the hit gives
// this position and not the next one.
QPoint pointOf(ConsoleTextView* text, qsizetype position)
{
    const QRectF rect = text->characterRect(position);
    return QPoint(int(rect.left() + rect.width() / 4), int(rect.center().y()));
}

void mouse(ConsoleTextView* text, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Follows Qt's convention: a move names no button of its own but reports the left one as held,
    // and a release reports none held any more.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, text->viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, modifiers);
    QApplication::sendEvent(text->viewport(), &event);
}

TEST(ConsoleView, AResizeKeepsTheTopLineInPlace)
{
    ShownConsole shown({400, 300});
    ConsoleTextView* text = shown.text();
    // Lines that wrap in the narrow console and not in the wide one.
    const QString output = numberedLines(400, 60);
    shown.console->outInfo(output, plain);
    QCoreApplication::processEvents();
    scrollTo(text, output.indexOf(QStringLiteral("100.")));
    ASSERT_EQ(topLine(text), 100);

    for (const int width : {760, 250, 400}) {
        // The new width may arrive late, so the loop waits for the viewport to differ from this
        // value before it checks the top line.
        const int before = text->viewport()->width();
        shown.window.resize(width, 300);
        shown.console->layoutIfNeeded();
        ASSERT_TRUE(QTest::qWaitFor([&] { return text->viewport()->width() != before; }, 5000)) << width;
        EXPECT_EQ(topLine(text), 100) << width;
        // Scrolling goes by whole pixels, so the row may be off the top by up to one.
        EXPECT_NEAR(text->characterRect(output.indexOf(QStringLiteral("100."))).top(), 0, 1) << width;
    }
}

TEST(ConsoleView, SelectingAcrossBlocksAndPiecesCopiesTheTextAsItReads)
{
    ShownConsole shown({400, 600});
    ConsoleTextView* text = shown.text();
    // Lines of varied widths over several stored blocks, then a long line of non-ASCII characters
    // kept in pieces.
    QString output;
    for (int i = 0; i < 40; ++i)
        output += QStringLiteral("line %1 %2\n").arg(i).arg(QString(i % 7, u'x'));
    const qsizetype longLine = output.size();
    output += QString::fromUtf8("é").repeated(5000) + u'\n';
    shown.console->outInfo(output, plain);
    QCoreApplication::processEvents();
    text->setFocus();

    // Dragged from line 3 to line 20.
    const qsizetype from = output.indexOf(QStringLiteral("line 3 ")) + 2;
    const qsizetype to = output.indexOf(QStringLiteral("line 20 ")) + 4;
    mouse(text, QEvent::MouseButtonPress, pointOf(text, from));
    mouse(text, QEvent::MouseMove, pointOf(text, to));
    mouse(text, QEvent::MouseButtonRelease, pointOf(text, to));
    EXPECT_EQ(text->selectedRange(), (kit::TextRange{from, to - from}));
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), output.mid(from, to - from));

    // Shift-click moves the selection's end; shift+down takes the next line too.
    const qsizetype further = output.indexOf(QStringLiteral("line 23 "));
    mouse(text, QEvent::MouseButtonPress, pointOf(text, further), Qt::ShiftModifier);
    mouse(text, QEvent::MouseButtonRelease, pointOf(text, further), Qt::ShiftModifier);
    EXPECT_EQ(text->selectedRange(), (kit::TextRange{from, further - from}));
    QTest::keyClick(text, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(text->selectedRange().end(), output.indexOf(QStringLiteral("line 24 ")));
    QTest::keyClick(text, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(text->selectedRange().end(), output.indexOf(QStringLiteral("line 24 ")) + 4);

    // Across the join of two pieces of the long line: nothing between them.
    const qsizetype join = longLine + ConsoleStoredForm::pieceLength;
    scrollTo(text, join - 3);
    mouse(text, QEvent::MouseButtonPress, pointOf(text, join - 3));
    mouse(text, QEvent::MouseMove, pointOf(text, join + 40));
    mouse(text, QEvent::MouseButtonRelease, pointOf(text, join + 40));
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), output.mid(join - 3, 43));

    // A double click takes a word.
    scrollTo(text, 0);
    const qsizetype word = output.indexOf(QStringLiteral("line 5 ")) + 1;
    QTest::mouseDClick(text->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(text, word));
    EXPECT_EQ(text->text(text->selectedRange()), QStringLiteral("line"));
    // A third click soon after takes the line.
    mouse(text, QEvent::MouseButtonPress, pointOf(text, word));
    mouse(text, QEvent::MouseButtonRelease, pointOf(text, word));
    // The line's own break is not part of the selection.
    EXPECT_EQ(text->text(text->selectedRange()), QStringLiteral("line 5 xxxxx"));
}

TEST(ConsoleView, HoldingTheMouseBelowTheViewScrollsAndSelectsOn)
{
    ShownConsole shown({400, 300});
    ConsoleTextView* text = shown.text();
    shown.console->outInfo(numberedLines(300, 10), plain);
    QCoreApplication::processEvents();
    const QPoint below(20, text->viewport()->height() + 20);
    mouse(text, QEvent::MouseButtonPress, pointOf(text, 2));
    mouse(text, QEvent::MouseMove, below);
    // The move alone already scrolls once. The wait below sends no further events, so any more
    // scrolling has to come from the view itself.
    const int first = text->verticalScrollBar()->value();
    EXPECT_GT(first, 0);
    // Held there without moving, it goes on scrolling and selecting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return text->verticalScrollBar()->value() > first + 60; }, 5000));
    mouse(text, QEvent::MouseButtonRelease, below);
    const int stopped = text->verticalScrollBar()->value();
    // Long enough to notice scrolling that goes on after the release.
    QTest::qWait(150);
    EXPECT_EQ(text->verticalScrollBar()->value(), stopped);
    EXPECT_EQ(text->selectedRange().location, 2);
    EXPECT_GT(lineOf(text, text->selectedRange().end()), topLine(text));
}

// Every character of a wrapped line of wide and combined characters is found where it is shown,
// and no row overlaps another once the measured estimate has given way to the laid-out height.
TEST(ConsoleView, HitTestingFindsEveryCharacterOfAWrappedLineOfWideCharacters)
{
    ShownConsole shown({300, 400});
    ConsoleTextView* text = shown.text();
    const QString wide = QString::fromUtf8("日本語のテキスト😀 é e\u0301 ").repeated(12);
    const QString output = "before\n" + wide + "\nafter\n";
    shown.console->outInfo(output, plain);
    QCoreApplication::processEvents();

    // "before" and its break take positions 0 to 6, so the wide line starts at 7.
    qreal rowTop = text->characterRect(7).top();
    qreal rowBottom = text->characterRect(7).bottom();
    int rows = 1;
    for (qsizetype at = 7; at < 7 + wide.size(); ++at) {
        // A low surrogate or a combining mark is drawn as part of the character before it and has
        // no place of its own to hit.
        if (output.at(at).isLowSurrogate() || output.at(at).isMark())
            continue;
        const QRectF rect = text->characterRect(at);
        // A changed top means a new row, which must start no higher than the last row's bottom.
        // The 0.01 allows for rounding.
        if (rect.top() != rowTop) {
            ASSERT_GE(rect.top(), rowBottom - 0.01) << "position " << at;
            rowTop = rect.top();
            rowBottom = rect.bottom();
            ++rows;
        }
        ASSERT_LE(rect.right(), text->viewport()->width() + 0.5) << "position " << at;
        // In a very narrow character, cutting the point to whole pixels may put it outside the
        // character, so those are not hit tested.
        if (rect.width() > 2)
            ASSERT_EQ(text->positionAt(pointOf(text, at)), at) << "position " << at;
    }
    EXPECT_GT(rows, 3);
    const qsizetype after = output.indexOf(QStringLiteral("after"));
    EXPECT_GE(text->characterRect(after).top(), rowBottom - 0.01);
    EXPECT_GE(text->characterRect(7).top(), text->characterRect(0).bottom() - 0.01);
    EXPECT_EQ(text->positionAt(pointOf(text, after + 2)), after + 2);
}

TEST(ConsoleView, ReplacingFromTheMiddleOfABlockKeepsWhatIsBeforeInPlace)
{
    ShownConsole shown({400, 300});
    ConsoleTextView* text = shown.text();
    const QString output = numberedLines(10, 8);
    shown.console->outInfo(output, plain);
    const qsizetype cut = output.indexOf(QStringLiteral("5....")) + 3;
    // Measured before the replacement, so the checks below can show that the row did not move.
    const QRectF rowOfCut = text->characterRect(cut - 1);
    const kit::Color red = kit::Color::srgb(1, 0, 0);
    text->replaceOutput(cut, QStringLiteral("NEW\ntail"), {{kit::AttributeKey::ForegroundColor, red}});

    EXPECT_EQ(text->text(), output.left(cut) + QStringLiteral("NEW\ntail"));
    EXPECT_EQ(text->storedBlockCount(), 1);
    const kit::Attributes attributes = text->attributesAt(cut);
    const kit::AttributeValue* colour = kit::findAttribute(attributes, kit::AttributeKey::ForegroundColor);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(std::get<kit::Color>(*colour), red);
    EXPECT_EQ(text->characterRect(cut).top(), rowOfCut.top());
    EXPECT_GT(text->characterRect(cut).left(), rowOfCut.left());
    // cut + 4 is the "t" of "tail", just past "NEW" and its break, so it sits on the next row.
    EXPECT_NEAR(text->characterRect(cut + 4).top(), rowOfCut.bottom(), 0.01);

    shown.console->outInfo(QStringLiteral(" more\n"), plain);
    EXPECT_EQ(text->text(), output.left(cut) + QStringLiteral("NEW\ntail more\n"));
    EXPECT_EQ(lineOf(text, text->positionAt(pointOf(text, cut + 6))), 6);
}

TEST(ConsoleView, AMillionLinesReadExactlyAndShowAtOnceWherevertheViewIs)
{
    ShownConsole shown({500, 300});
    ConsoleTextView* text = shown.text();
    constexpr int count = 1000000;
    QString output;
    output.reserve(count * 13);
    for (int i = 0; i < count; ++i)
        output += QStringLiteral("line ") + QString::number(i) + u'\n';
    // Calls cut the text every 262144 characters wherever that falls, so a line may arrive in two
    // parts.
    constexpr qsizetype callLength = 256 * 1024;
    for (qsizetype at = 0; at < output.size(); at += callLength)
        shown.console->outInfo(output.mid(at, callLength), plain);
    EXPECT_TRUE(text->text() == output);

    // The whole rows that fit, and two more for rows cut off at the top and bottom.
    const int rowsShown = int(text->viewport()->height() / text->lineStep()) + 2;
    qsizetype laidOut = text->layoutsMade();
    text->scrollToBottom();
    // Grabbing paints the viewport at once, so the layouts it needs are made before the count is
    // read. The count is a running total, hence the difference.
    text->viewport()->grab();
    EXPECT_LE(text->layoutsMade() - laidOut, rowsShown);
    // The text ends in a line break, so the last row is empty. One and a half rows up from the
    // bottom is the middle of the last line with text.
    const qsizetype bottom = text->positionAt(QPoint(1, text->viewport()->height() - int(1.5 * text->lineStep())));
    EXPECT_EQ(lineOf(text, bottom), count - 1);

    laidOut = text->layoutsMade();
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum() / 2);
    text->viewport()->grab();
    EXPECT_LE(text->layoutsMade() - laidOut, rowsShown);
    // No line wraps at this width, so rows and lines match and the scroll value divided by the row
    // height is the line number.
    EXPECT_NEAR(topLine(text), text->verticalScrollBar()->value() / text->lineStep(), 1);
    const qsizetype shownAtTop = text->positionAt(QPoint(1, 1));
    // The character before the hit must be a line break, which shows that the hit fell on the
    // first character of its line.
    EXPECT_TRUE(text->text({shownAtTop - 1, 5}).startsWith(u'\n'));
}

} // namespace
