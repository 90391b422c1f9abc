#include "CodeViewTestSupport.h"
#include "QStringPrinting.h"
#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <gtest/gtest.h>

using namespace codeviewtest;

namespace {

QString longText(int lines)
{
    const char* pieces[] = {"def f%1(x):", "    \"\"\"Doc of f.\"\"\"", "    return x.y + 12  # add", "s = 'a # b'",
                            "print(\"hi\", 3)", ""};
    QStringList out;
    for (int i = 0; i < lines; ++i) {
        const QString piece(pieces[i % std::size(pieces)]);
        out << (piece.contains(u"%1") ? piece.arg(i) : piece); // arg() warns of a piece without a number
    }
    return out.join('\n');
}

// Everything the viewport repaints from now on.
struct PaintRecorder : QObject {
    QRegion painted;
    explicit PaintRecorder(QWidget* viewport) { viewport->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// A caret that would not blink during the test: only the edit itself can repaint.
struct SlowCaret {
    int saved = QApplication::cursorFlashTime();
    SlowCaret() { QApplication::setCursorFlashTime(120000); }
    ~SlowCaret() { QApplication::setCursorFlashTime(saved); }
};

QRect lineRect(kit::TextView* text, int line)
{
    QTextCursor cursor(text->document()->findBlockByNumber(line));
    const QRect caret = text->cursorRect(cursor);
    return QRect(0, caret.top(), text->viewport()->width(), caret.height());
}

// A 10,000-line text, coloured, with the caret on line 11 at the column.
kit::TextView* caretOnLine11(ShownCodeView& shown, int column)
{
    shown.view->setText(longText(10000));
    EXPECT_TRUE(waitForColours(*shown.view));
    kit::TextView* text = shown.view->textView();
    text->setFocus();
    text->setSelectedRange({text->document()->findBlockByNumber(10).position() + column, 0});
    return text;
}

struct EditCase {
    const char* name;
    int key;           // a key, or 0 for the text
    const char* text;
};

class RepaintsAtOnce : public testing::TestWithParam<EditCase> {};

TEST_P(RepaintsAtOnce, OnlyTheEditedLine)
{
    SlowCaret caret;
    ShownCodeView shown;
    kit::TextView* text = caretOnLine11(shown, 4);
    QTest::qWait(50);

    PaintRecorder recorder(text->viewport());
    if (GetParam().key)
        QTest::keyClick(text, Qt::Key(GetParam().key));
    else
        QTest::keyClicks(text, GetParam().text);
    QCoreApplication::processEvents(); // what is already posted, no timer

    EXPECT_TRUE(recorder.painted.contains(lineRect(text, 10))) << "the edited line is not repainted";
    EXPECT_FALSE(recorder.painted.intersects(lineRect(text, 14))) << "an untouched line is repainted";
    EXPECT_EQ(shownKinds(*shown.view, shown.theme).section('\n', 10, 10),
              lexedKinds(text->text()).section('\n', 10, 10));
}

INSTANTIATE_TEST_SUITE_P(CodeView, RepaintsAtOnce,
                         testing::Values(EditCase{"letter", 0, "z"}, EditCase{"backspace", Qt::Key_Backspace, ""},
                                         EditCase{"quote", 0, "'"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodeView, TheQuoteThatOpensATripleStringShowsAtOnceAndTheRestFollows)
{
    SlowCaret caret;
    ShownCodeView shown;
    kit::TextView* text = caretOnLine11(shown, 0);
    QTest::keyClicks(text, "\"\"");
    QTest::qWait(20);

    PaintRecorder recorder(text->viewport());
    QTest::keyClicks(text, "\"");
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.painted.contains(lineRect(text, 10)));
    // The lines on screen below it turned into the string at once; the end of the file follows.
    EXPECT_EQ(shownKinds(*shown.view, shown.theme).section('\n', 10, 14),
              lexedKinds(text->text()).section('\n', 10, 14));
    ASSERT_TRUE(waitForColours(*shown.view));
    EXPECT_EQ(shownKinds(*shown.view, shown.theme), lexedKinds(text->text()));
}

TEST(CodeView, ABigTextShowsColouredAtOnceAndEndsAsAFullPassColoursIt)
{
    ShownCodeView shown;
    const QString source = longText(30000);
    shown.view->setText(source);
    kit::TextView* text = shown.view->textView();
    // The start is in and coloured at once; the rest is still to come.
    EXPECT_TRUE(shown.view->isColouring());
    QTextBlock line12 = text->document()->findBlockByNumber(12);
    ASSERT_TRUE(line12.isValid());
    EXPECT_FALSE(line12.layout()->formats().isEmpty());

    // The event loop turns between slices, and edits made meanwhile are coloured too.
    bool turned = false;
    QTimer::singleShot(0, [&] {
        turned = shown.view->isColouring();
        text->replace({text->document()->findBlockByNumber(3).position(), 0}, "'''");
    });
    ASSERT_TRUE(waitForColours(*shown.view));
    EXPECT_TRUE(turned);
    EXPECT_EQ(shownKinds(*shown.view, shown.theme), lexedKinds(text->text()));

    // And so is a theme chosen afterwards.
    const TestTheme other(0x303030, true, 24);
    shown.view->setTheme(other);
    ASSERT_TRUE(waitForColours(*shown.view));
    EXPECT_EQ(shownKinds(*shown.view, other), lexedKinds(text->text()));
}

} // namespace

namespace {

TEST(CodeView, ALongTextComingInLeavesTheLinesOnScreenAndTheGutterAsTheyAre)
{
    SlowCaret caret;
    ShownCodeView shown;
    shown.view->setText(longText(30000));
    kit::TextView* text = shown.view->textView();
    const int gutter = shown.view->gutterWidth();
    text->viewport()->repaint(); // the start, as it shows at once

    PaintRecorder recorder(text->viewport());
    ASSERT_TRUE(waitForColours(*shown.view));
    EXPECT_TRUE(recorder.painted.isEmpty()) << "the lines coming in are below the screen";
    EXPECT_EQ(shown.view->gutterWidth(), gutter) << "the gutter is as wide as the last line number needs";
    EXPECT_EQ(text->lineCount(), 30000);

    // The scroll range reaches the last line, which shows there as it is.
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    const std::vector<kit::TextView::VisibleLine> lines = text->visibleLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().lineIndex, 29999);
}

} // namespace
