/*
 * Feeds output to a PyConsoleView through outInfo and reads the result back from its text view as
 * text, attributes, stored block counts, clipboard text and caret sizes. A table of cases drives
 * the carriage return rule: the first output with a lone carriage return fixes a snapshot of the
 * text before it, and a later one cuts the console back to that snapshot before appending. The
 * font tests share the process-wide UserDefaults, so they remove their key again when done.
 */
#include "ConsoleHarness.h"
#include "Platform/Foundation/UserDefaults.h"
#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>
#include <variant>

using kit::AttributeKey;
using kit::Color;

namespace {

const Color plain = Color::srgb(0.1, 0.2, 0.3);
const Color red = Color::srgb(0.67436326, 0.19175407, 0.19145976);

// One step of a run as the bridge delivers it: an output, or the run's emptying of the console.
struct Step {
    QString output;            // appended with outInfo
    QString expected;          // the console's text afterwards
    bool clearFirst = false;   // a new run empties the console before the output
};

struct CarriageReturnCase {
    // Used in failure messages only. The generated test name is the row's index, because
    // GoogleTest allows no spaces in parameter names.
    const char* name;
    QString start;             // the console's text before the steps
    std::vector<Step> steps;
};

class CarriageReturnRule : public ::testing::TestWithParam<CarriageReturnCase> {};

TEST_P(CarriageReturnRule, ConsoleReadsAsExpectedAfterEachOutput)
{
    const CarriageReturnCase& row = GetParam();
    PyConsoleView console;
    console.loadViewIfNeeded();
    // The start goes in as ordinary output, so a snapshot taken by the first step covers it: with
    // "X", the output "\r10%" keeps "X", and "\r20%" then replaces only "10%".
    if (!row.start.isEmpty())
        console.outInfo(row.start, plain);
    int number = 0;
    for (const Step& step : row.steps) {
        // Clearing comes before the output so that a carriage return meets an empty console: after
        // "X1", clear and "\r2" leave "2". The new snapshot is empty, so a later "\r4" replaces
        // "23" whole.
        if (step.clearFirst)
            console.clear();
        console.outInfo(step.output, plain);
        EXPECT_EQ(console.textView()->text(), step.expected) << row.name << ", step " << number;
        ++number;
    }
}

// A text view keeps a carriage return as a line break, so a CR LF pair reads as one "\n".
INSTANTIATE_TEST_SUITE_P(
    Console, CarriageReturnRule,
    ::testing::Values(
        CarriageReturnCase{"progress goes back to the first snapshot",
                           "X",
                           {{"\r10%", "X10%"},
                            {"\r20%", "X20%"},
                            {"\n", "X20%\n"},
                            {"done\n", "X20%\ndone\n"},
                            {"\r5%", "X5%"}}},
        CarriageReturnCase{"an output ending in a carriage return takes the snapshot",
                           "X",
                           {{"ab\r", "Xab"}, {"\rc", "Xc"}}},
        CarriageReturnCase{"CR LF pairs alone append unchanged and take no snapshot",
                           "X",
                           {{"a\r\nb\r\n", "Xa\nb\n"}, {"\r1", "Xa\nb\n1"}, {"\r2", "Xa\nb\n2"}}},
        CarriageReturnCase{"a CR LF pair with a lone carriage return loses every carriage return",
                           "X",
                           {{"a\r\nb\rc", "Xa\nbc"}, {"\rz", "Xz"}}},
        CarriageReturnCase{"plain text without carriage returns only appends",
                           "",
                           {{"a", "a"}, {"b\n", "ab\n"}, {"", "ab\n"}}},
        CarriageReturnCase{"a run that empties the console drops the snapshot",
                           "X",
                           {{"\r1", "X1"},
                            {"\r2", "2", true},
                            {"3", "23"},
                            {"\r4", "4"}}},
        CarriageReturnCase{"non-ASCII text before the snapshot is kept whole",
                           QString::fromUtf8("Grüße 😀 "),
                           {{"\r1", QString::fromUtf8("Grüße 😀 1")}, {"\r22", QString::fromUtf8("Grüße 😀 22")}}}),
    [](const ::testing::TestParamInfo<CarriageReturnCase>& info) { return std::to_string(info.index); });

// Gives -1 when the character has no font attribute, which matches no size expected here, so a
// missing font fails the check.
double pointSizeAt(const PyConsoleView& console, qsizetype position)
{
    const kit::Attributes attributes = console.textView()->attributesAt(position);
    const kit::AttributeValue* font = kit::findAttribute(attributes, AttributeKey::Font);
    return font ? std::get<kit::Font>(*font).pointSize() : -1;
}

Color colorAt(const PyConsoleView& console, qsizetype position)
{
    const kit::Attributes attributes = console.textView()->attributesAt(position);
    const kit::AttributeValue* color = kit::findAttribute(attributes, AttributeKey::ForegroundColor);
    return color ? std::get<Color>(*color) : Color::clear();
}

TEST(ConsoleOutput, FontSizeChangeAppliesToLaterOutputOnly)
{
    auto& defaults = kit::UserDefaults::standard();
    PyConsoleView console;
    console.loadViewIfNeeded();
    // With the key absent the console draws at 12 points. The size is read at each output, not
    // once when the view loads.
    defaults.removeObject("fontSize2");
    console.outInfo("a", plain);
    defaults.setInteger(20, "fontSize2");
    console.outInfo("b", plain);
    defaults.setInteger(9, "fontSize2");
    console.outInfo("c", plain);
    // Removed before the checks, since a failed ASSERT returns at once and would leave the size
    // behind for other tests in the process.
    defaults.removeObject("fontSize2");

    EXPECT_EQ(pointSizeAt(console, 0), 12);
    EXPECT_EQ(pointSizeAt(console, 1), 20);
    EXPECT_EQ(pointSizeAt(console, 2), 9);
    const kit::Attributes first = console.textView()->attributesAt(0);
    const kit::AttributeValue* font = kit::findAttribute(first, AttributeKey::Font);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::get<kit::Font>(*font).name(), "Menlo");
}

TEST(ConsoleOutput, StoredSizesOutsideEightToThirtyTwoAreDrawnClamped)
{
    auto& defaults = kit::UserDefaults::standard();
    PyConsoleView console;
    console.loadViewIfNeeded();
    defaults.setInteger(100000, "fontSize2");
    console.outInfo("a", plain);
    defaults.setInteger(-3, "fontSize2");
    console.outInfo("b", plain);
    // The clamp applies to the value as it is read and is not written back: the stored -3 survives
    // although its output is drawn at 8 points. This must be checked before the key is removed.
    EXPECT_EQ(defaults.integerForKey("fontSize2"), -3);
    defaults.removeObject("fontSize2");

    EXPECT_EQ(pointSizeAt(console, 0), 32);
    EXPECT_EQ(pointSizeAt(console, 1), 8);
}

TEST(ConsoleOutput, RewrittenTailTakesTheNewColourAndTheSnapshotKeepsItsOwn)
{
    PyConsoleView console;
    console.loadViewIfNeeded();
    console.outInfo("X", plain);
    // Takes the snapshot at length 1, just "X". The next output cuts the "1" away and draws "E" in
    // red without recolouring the "X".
    console.outInfo("\r1", plain);
    console.outInfo("\rE", red);
    ASSERT_EQ(console.textView()->text(), "XE");
    EXPECT_EQ(colorAt(console, 0), plain);
    EXPECT_EQ(colorAt(console, 1), red);
    EXPECT_EQ(console.snapshotLength(), 1);
}

TEST(ConsoleOutput, TwoHundredThousandLinesInChunksArriveWholeAndInOrder)
{
    PyConsoleView console;
    console.loadViewIfNeeded();
    QString expected;
    QString chunk;
    for (int i = 0; i < 200000; ++i) {
        chunk += QStringLiteral("line %1\n").arg(i);
        // The size is tested only after a whole line is added, so a chunk ends in a line break and
        // runs at most one line past 65536 characters.
        if (chunk.size() >= 64 * 1024) {
            console.outInfo(chunk, plain);
            expected += chunk;
            chunk.clear();
        }
    }
    console.outInfo(chunk, plain);
    expected += chunk;

    const QString shown = console.textView()->text();
    EXPECT_EQ(shown.size(), expected.size());
    // Compared as a bool so that a mismatch does not print two texts of over two million
    // characters.
    EXPECT_TRUE(shown == expected);
    EXPECT_EQ(shown.count(u'\n'), 200000);
    // Stored in paragraphs of many lines, so the document stays fast.
    EXPECT_LE(console.textView()->storedBlockCount(), 200000 / ConsoleStoredForm::linesPerBlock + 2);
}

TEST(ConsoleOutput, OneLineOutputsAndRewritesAcrossManyLinesKeepTheirPlace)
{
    PyConsoleView console;
    console.loadViewIfNeeded();
    QString expected;
    for (int i = 0; i < 1000; ++i) {
        const QString line = QStringLiteral("%1\r\n").arg(i);
        // The carriage return here is part of a CR LF pair, so none of these outputs takes a
        // snapshot. The first one comes with the progress text below, after all 1000 lines.
        console.outInfo(line, plain);
        expected += QStringLiteral("%1\n").arg(i);
    }
    ASSERT_EQ(console.textView()->text(), expected);
    EXPECT_LE(console.textView()->storedBlockCount(), 1000 / ConsoleStoredForm::linesPerBlock + 2);

    // A progress line whose rewrites span more lines than a paragraph holds.
    QString progress;
    for (int i = 0; i < 150; ++i)
        progress += QStringLiteral("step %1\n").arg(i);
    console.outInfo("\r" + progress, plain);
    console.outInfo("\rdone\n", plain);
    EXPECT_EQ(console.textView()->text(), expected + "done\n");
    console.outInfo("\r" + progress, plain);
    EXPECT_EQ(console.textView()->text(), expected + progress);
    EXPECT_EQ(console.textView()->length(), (expected + progress).size());
}

TEST(ConsoleOutput, CopiedOutputHasPlainLineBreaks)
{
    ShownConsole shown;
    QString expected;
    for (int i = 0; i < 100; ++i)
        expected += QStringLiteral("row %1\n").arg(i);
    shown.console->outInfo(expected, plain);
    shown.text()->setFocus();
    QTest::keyClick(shown.text(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(shown.text(), Qt::Key_C, Qt::ControlModifier);
    // The match is character for character, so a separator such as U+2029 copied in place of "\n"
    // would fail here.
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
}

TEST(ConsoleOutput, BlockCaretShowsOnlyAtTheEndOrBesideASelection)
{
    ShownConsole shown;
    ConsoleTextView* text = shown.text();
    shown.console->outInfo("hello\nworld", plain);
    // Output moves a caret that stands at the end along with it.
    EXPECT_EQ(text->caretPosition(), text->length());
    EXPECT_EQ(text->caretWidth(text->caretPosition()), ConsoleTextView::blockCaretWidth);
    EXPECT_EQ(text->caretRect(text->length()).width(), 10);
    EXPECT_GT(text->caretRect(text->length()).height(), 0);

    // An empty selection inside the text hides the caret: its width is 0 and its rectangle is
    // null.
    text->setSelectedRange({2, 0});
    EXPECT_EQ(text->caretWidth(text->caretPosition()), 0);
    EXPECT_EQ(text->caretRect(2), QRect());

    text->setSelectedRange({2, 3});
    EXPECT_EQ(text->caretWidth(text->caretPosition()), 1);
    EXPECT_EQ(text->caretRect(5).width(), 1);

    text->setSelectedRange({text->length(), 0});
    EXPECT_EQ(text->caretWidth(text->caretPosition()), 10);
}

} // namespace
