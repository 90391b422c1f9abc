/*
 * Exercises kit::TextView through its public calls and through simulated keys, with positions and
 * lengths counted in UTF-16 units. Tests of user editing put the view in a real window and attach
 * a delegate that logs each query and counts notifications, then compare that log with the
 * resulting text. Others use a bare view for ranges, line breaks, attributes and attributed text.
 * The clipboard, the focus and the keyboard strip are shared by the whole application, so the
 * tests set the state they need before they check it.
 */
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/TextView.h"
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include "QStringPrinting.h"
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

using kit::AttributeKey;
using kit::Color;
using kit::TextRange;
using kit::TextView;

namespace {

// Records what the view asks and tells; refuses any change whose replacement is in `refused`.
struct RecordingDelegate : kit::TextViewDelegate {
    // Matched against the replacement text alone, whatever the range, so an empty entry refuses
    // deletions.
    QStringList refused;
    bool allowBeginEditing = true;
    std::vector<std::pair<TextRange, QString>> asked;
    int changes = 0, selections = 0, scrolls = 0, begins = 0, ends = 0;

    bool textViewShouldBeginEditing(TextView*) override { return allowBeginEditing; }
    void textViewDidBeginEditing(TextView*) override { ++begins; }
    void textViewDidEndEditing(TextView*) override { ++ends; }
    bool textViewShouldChangeText(TextView*, TextRange range, const QString& text) override
    {
        // The query is logged before it is answered, so refused changes appear in `asked` too,
        // while `changes` counts what the view reports as done.
        asked.emplace_back(range, text);
        return !refused.contains(text);
    }
    void textViewDidChange(TextView*) override { ++changes; }
    void textViewDidChangeSelection(TextView*) override { ++selections; }
    void textViewDidScroll(TextView*) override { ++scrolls; }
};

// The window owns the view as its child. The delegate is attached before the view gets the focus,
// so its counters may already be above zero when a test body starts; tests compare with a value
// read beforehand.
struct ShownTextView {
    QWidget window;
    TextView* view;
    RecordingDelegate delegate;
    ShownTextView()
    {
        window.resize(400, 300);
        view = new TextView(&window);
        view->setGeometry(0, 0, 400, 300);
        view->setDelegate(&delegate);
        window.show();
        window.activateWindow();
        view->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

const QString astral = QString::fromUtf16(u"\U0001F600"); // two UTF-16 units

TEST(TextView, CountsRangesInUtf16Units)
{
    TextView view;
    view.setText("a" + astral + "b\nc");
    EXPECT_EQ(view.length(), 6);
    EXPECT_EQ(view.textIn({1, 2}), astral);
    EXPECT_EQ(view.textIn({3, 3}), QString("b\nc"));
    // The range would end at 4 + 3 = 7, past the length of 6; the answer is no text at all rather
    // than a shortened piece.
    EXPECT_EQ(view.textIn({4, 3}), std::nullopt);

    view.setSelectedRange({3, 0});
    view.insertText("X");
    EXPECT_EQ(view.text(), "a" + astral + "Xb\nc");
    EXPECT_EQ(view.selectedRange(), (TextRange{4, 0}));

    // The replacement is as long as what it replaces, yet the caret moves from 4 to 3: it lands
    // after the new text, at 1 + 2.
    view.replace({1, 2}, "--");
    EXPECT_EQ(view.text(), QString("a--Xb\nc"));
    EXPECT_EQ(view.selectedRange(), (TextRange{3, 0}));
}

TEST(TextView, KeepsCarriageReturnsAsLineBreaks)
{
    TextView view;
    view.setText("a\r\nb\rc\nd");
    // The pair "\r\n" becomes one break and a lone "\r" becomes one as well, so 8 units go in and
    // 7 come out. Positions therefore refer to the normalised text, not to the string passed in.
    EXPECT_EQ(view.text(), QString("a\nb\nc\nd"));
    EXPECT_EQ(view.length(), view.text().size());
}

TEST(TextView, KeepsTextWholeIncludingNonBreakingSpaces)
{
    TextView view;
    // QTextDocument::toPlainText() turns U+00A0 into an ordinary space, so a text() that merely
    // forwarded to it would fail here.
    const QString text = QString::fromUtf16(u"x\u00A0= 1\n\ny");
    view.setText(text);
    EXPECT_EQ(view.text(), text);
}

// An absent range means nothing was found, which differs from a range of length 0: an empty line
// is found and has the latter.
struct LookupCase {
    qsizetype position;
    std::optional<TextRange> word;
    std::optional<TextRange> line;
};

TEST(TextView, FindsTheEnclosingWordAndLineLookingBackward)
{
    TextView view;
    // 0         1
    // 0123456789012345 6789012345678 9 0
    // def my_fn(x𝑥):\n    return 1\n\nend
    view.setText(QString::fromUtf16(u"def my_fn(x\U0001D465):\n    return 1\n\nend"));
    // The word lookup goes by the unit before the position. At 3 that is "f", so "def" is found;
    // at 4 it is a space, so there is no word although one starts there. Once found, the word is
    // returned whole, also past the position, as at 6. Line ranges leave out the line break: the
    // first covers 0 to 14, the break is at 15, and the second starts at 16.
    const LookupCase cases[] = {
        {0, std::nullopt, TextRange{0, 15}},                 // nothing before the start
        {3, TextRange{0, 3}, TextRange{0, 15}},              // end of "def" counts
        {4, std::nullopt, TextRange{0, 15}},                 // start of a word: a space before it
        {6, TextRange{4, 5}, TextRange{0, 15}},              // inside "my_fn", underscore included
        {13, TextRange{10, 3}, TextRange{0, 15}},            // "x" and an astral letter, three units
        {16, std::nullopt, TextRange{16, 12}},               // start of the second line
        {26, TextRange{20, 6}, TextRange{16, 12}},           // end of "return"
        {29, std::nullopt, TextRange{29, 0}},                // the empty line
        {33, TextRange{30, 3}, TextRange{30, 3}},            // end of the text
        {34, std::nullopt, std::nullopt},                    // past the end
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(view.enclosingWordRange(c.position), c.word) << "word at " << c.position;
        EXPECT_EQ(view.enclosingLineRange(c.position), c.line) << "line at " << c.position;
    }
    const auto lines = view.lineRanges();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], (TextRange{16, 12}));
    EXPECT_EQ(lines[2], (TextRange{29, 0}));
}

TEST(TextView, AsksBeforeEachTypedChangeAndAVetoKeepsTheText)
{
    ShownTextView shown;
    shown.delegate.refused = {"x", ""};
    QTest::keyClicks(shown.view, "axb");
    EXPECT_EQ(shown.view->text(), QString("ab"));
    QTest::keyClick(shown.view, Qt::Key_Backspace); // a deletion is refused too
    EXPECT_EQ(shown.view->text(), QString("ab"));
    // Four queries for "a", "x", "b" and the backspace, though only "a" and "b" went in. The
    // refused "x" left the caret at 1, so "b" was asked about at the same place.
    ASSERT_EQ(shown.delegate.asked.size(), 4u);
    EXPECT_EQ(shown.delegate.asked[1], std::make_pair(TextRange{1, 0}, QString("x")));
    EXPECT_EQ(shown.delegate.asked[3], std::make_pair(TextRange{1, 1}, QString()));

    shown.delegate.refused.clear();
    shown.view->setSelectedRange({0, 1});
    QTest::keyClick(shown.view, Qt::Key_Return);
    QTest::keyClick(shown.view, Qt::Key_Tab);
    EXPECT_EQ(shown.view->text(), QString("\n\tb"));
    // Return over a selection is one query that carries the selected range, not a deletion
    // followed by an insertion.
    EXPECT_EQ(shown.delegate.asked[4], std::make_pair(TextRange{0, 1}, QString("\n")));
    EXPECT_EQ(shown.delegate.asked[5], std::make_pair(TextRange{1, 0}, QString("\t")));
    // The accepted edits are "a", "b", the line break and the tab; the two refused ones are not
    // reported as changes.
    EXPECT_EQ(shown.delegate.changes, 4);
}

TEST(TextView, BackspaceRemovesACharacterOutsideTheBasicPlaneWhole)
{
    ShownTextView shown;
    shown.view->setText("a" + astral);
    shown.view->setSelectedRange({3, 0});
    QTest::keyClick(shown.view, Qt::Key_Backspace);
    EXPECT_EQ(shown.view->text(), QString("a"));
    ASSERT_FALSE(shown.delegate.asked.empty());
    // Both halves of the surrogate pair go in one query. A range of one unit would leave an
    // unpaired surrogate in the text.
    EXPECT_EQ(shown.delegate.asked.back().first, (TextRange{1, 2}));
}

TEST(TextView, PasteAndCutAreAskedAbout)
{
    ShownTextView shown;
    shown.view->setText("hello");
    shown.view->setSelectedRange({0, 5});
    QApplication::clipboard()->setText("pasted");
    shown.delegate.refused = {"pasted"};
    QTest::keySequence(shown.view, QKeySequence::Paste);
    EXPECT_EQ(shown.view->text(), QString("hello"));
    shown.delegate.refused.clear();
    // Cutting is asked about as a deletion of the selection, and it also fills the clipboard that
    // the next paste reads back.
    QTest::keySequence(shown.view, QKeySequence::Cut);
    EXPECT_EQ(shown.view->text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QString("hello"));
    QTest::keySequence(shown.view, QKeySequence::Paste);
    EXPECT_EQ(shown.view->text(), QString("hello"));
    ASSERT_EQ(shown.delegate.asked.size(), 3u);
    EXPECT_EQ(shown.delegate.asked[0], std::make_pair(TextRange{0, 5}, QString("pasted")));
    EXPECT_EQ(shown.delegate.asked[1], std::make_pair(TextRange{0, 5}, QString()));
}

TEST(TextView, UndoesAndRedoesStepsThroughTheDelegate)
{
    ShownTextView shown;
    // This makes three undo steps: "abc" with its line break, "de", and the "!" inserted by code,
    // which does not merge with the typing before it.
    QTest::keyClicks(shown.view, "abc");
    QTest::keyClick(shown.view, Qt::Key_Return);
    QTest::keyClicks(shown.view, "de");
    shown.view->insertText("!");
    auto* undo = shown.view->undoManager();
    ASSERT_TRUE(undo->canUndo());

    undo->undo(); // the programmatic insertion
    EXPECT_EQ(shown.view->text(), QString("abc\nde"));
    QTest::keySequence(shown.view, QKeySequence::Undo); // the typing of the second line
    EXPECT_EQ(shown.view->text(), QString("abc\n"));
    undo->undo(); // the first line and its line break
    EXPECT_EQ(shown.view->text(), QString());
    EXPECT_FALSE(undo->canUndo());

    undo->redo();
    EXPECT_EQ(shown.view->text(), QString("abc\n"));
    // Redo asks the delegate as typing does, but with the merged step as a whole: four units at
    // once at position 0.
    EXPECT_EQ(shown.delegate.asked.back(), std::make_pair(TextRange{0, 0}, QString("abc\n")));

    // A refused redo does not happen and stays available.
    shown.delegate.refused = {"de"};
    QTest::keySequence(shown.view, QKeySequence::Redo);
    EXPECT_EQ(shown.view->text(), QString("abc\n"));
    EXPECT_TRUE(undo->canRedo());
    shown.delegate.refused.clear();
    undo->redo();
    EXPECT_EQ(shown.view->text(), QString("abc\nde"));

    // A new change drops what could be redone.
    undo->undo();
    QTest::keyClicks(shown.view, "z");
    EXPECT_FALSE(undo->canRedo());
    EXPECT_EQ(shown.view->text(), QString("abc\nz"));
}

TEST(TextView, TheStandardMenuHasTheEditingActionsTheViewTakesOver)
{
    TextView view;
    std::unique_ptr<QMenu> menu(view.createStandardContextMenu());
    // These are the object names Qt gives the actions of its standard text menu. They are plain
    // strings the compiler cannot check, so a Qt that names them differently shows up here.
    for (const char* name : {"edit-undo", "edit-redo", "edit-cut", "edit-paste", "edit-delete"})
        EXPECT_NE(menu->findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST(TextView, SettingTheTextWholeClearsUndoAndTellsNothing)
{
    ShownTextView shown;
    // Typing first leaves an undo step and a change count above zero, so the checks below would
    // notice a setText that was handled like a user's edit.
    QTest::keyClicks(shown.view, "abc");
    const int changes = shown.delegate.changes;
    shown.view->setText("new");
    EXPECT_EQ(shown.delegate.changes, changes);
    EXPECT_FALSE(shown.view->undoManager()->canUndo());
}

TEST(TextView, KeepsBackgroundColourAttributesInItsStorage)
{
    TextView view;
    view.setText("one\ntwo\nthree");
    const Color error = Color::srgb(0.67436326, 0.19175407, 0.19145976, 0.5);
    const Color p3 = Color::displayP3Hex(0x476A97);
    view.addAttribute(AttributeKey::ForegroundColor, p3, {0, 3});
    view.addAttribute(AttributeKey::BackgroundColor, error, {4, 3});
    // Positions 2 and 3 are the "e" and the line break after it, so this range reaches the end of
    // the first line, and "e" already has a foreground.
    view.addAttribute(AttributeKey::BackgroundColor, error, {2, 2}); // overlaps the coloured "e"

    const auto backgroundAt = [&](qsizetype position) -> std::optional<Color> {
        // The attributes are held in a local so that the pointer found in them is still valid when
        // it is read on the following lines.
        const kit::Attributes attributes = view.attributesAt(position);
        if (auto* value = kit::findAttribute(attributes, AttributeKey::BackgroundColor))
            return std::get<Color>(*value);
        return std::nullopt;
    };
    EXPECT_EQ(backgroundAt(1), std::nullopt);
    EXPECT_EQ(backgroundAt(2), error);
    EXPECT_EQ(backgroundAt(5), error);
    EXPECT_EQ(backgroundAt(8), std::nullopt);
    // The foreground set before stays beside the background, as it was made (Display P3).
    EXPECT_EQ(kit::findAttribute(view.attributesAt(2), AttributeKey::ForegroundColor)->index(), 1u);
    EXPECT_EQ(std::get<Color>(*kit::findAttribute(view.attributesAt(2), AttributeKey::ForegroundColor)), p3);
    // Two forms of the colour are compared: the storage returns the kit::Color it was given, while
    // the format used for display has its QColor conversion.
    EXPECT_EQ(view.displayedFormatAt(5).background().color(), error.toQColor());

    view.removeAttribute(AttributeKey::BackgroundColor, {4, 3});
    EXPECT_EQ(backgroundAt(5), std::nullopt);
    EXPECT_EQ(backgroundAt(2), error);
    EXPECT_EQ(view.text(), QString("one\ntwo\nthree"));
    EXPECT_FALSE(view.undoManager()->canUndo()); // attributes are not undo steps
}

TEST(TextView, AppendsAndRewritesAttributedTextAtTheEnd)
{
    TextView view;
    const kit::Attributes red{{AttributeKey::ForegroundColor, Color::srgbHex(0xFF0000)}};
    const kit::Attributes blue{{AttributeKey::ForegroundColor, Color::srgbHex(0x0000FF)}};
    view.appendAttributedText(kit::AttributedString("X", red));
    view.appendAttributedText(kit::AttributedString("10%\n", blue));
    // The text is "X10%\n", 5 units, so the range {1, 4} takes in the line break as well; "X20%"
    // remains.
    view.replaceAttributedText({1, view.length() - 1}, kit::AttributedString("20%", blue));

    kit::AttributedString expected("X", red);
    expected.append(kit::AttributedString("20%", blue));
    EXPECT_EQ(view.attributedText(), expected);

    view.setAttributedText(expected);
    EXPECT_EQ(view.attributedText(), expected);
}

TEST(TextView, ShowsAnAppendedImageAtTheWidthOfTheTextKeepingItsProportions)
{
    ShownTextView shown;
    QImage image(1000, 500, QImage::Format_ARGB32);
    image.fill(Qt::green);
    shown.view->appendAttributedText(kit::AttributedString("out\n"));
    shown.view->appendAttributedText(kit::AttributedString::attachment(image));
    shown.view->appendAttributedText(kit::AttributedString("\n"));
    // The image takes up one unit of text, U+FFFC, so positions after it move by 1 whatever its
    // size.
    EXPECT_EQ(shown.view->text(), QString("out\n") + QChar(0xFFFC) + "\n");
    EXPECT_FALSE(shown.view->attributedText().runs()[1].image == nullptr);

    // Lets pending resize and layout events run before the block is measured.
    QApplication::processEvents();
    const QTextBlock block = shown.view->document()->findBlockByNumber(1);
    // The room for a line of text: the viewport less the document margin on both sides and the
    // width of the cursor.
    const qreal width = shown.view->viewport()->width() - 2 * shown.view->document()->documentMargin()
        - shown.view->cursorWidth();
    const QRectF bounds = shown.view->document()->documentLayout()->blockBoundingRect(block);
    // At 1000 by 500 the height should be half the width. The slack allows for the part of a text
    // line that the block may add to the image's own height.
    EXPECT_NEAR(bounds.height(), width / 2, 2.0 + shown.view->fontMetrics().height() / 2.0);
    // Guards the check above, which a tiny width would also satisfy; a view 400 wide should give a
    // height somewhat under 200.
    EXPECT_GT(bounds.height(), 100);
}

TEST(TextView, ReportsSelectionScrollAndEditingChanges)
{
    ShownTextView shown;
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QString("line %1").arg(i);
    shown.view->setText(lines.join('\n'));
    // Taking the focus and setting the text may have reported selections already, so only the
    // difference counts.
    const int selections = shown.delegate.selections;
    shown.view->setSelectedRange({5, 2});
    EXPECT_EQ(shown.delegate.selections, selections + 1);
    EXPECT_EQ(shown.view->selectedRange(), (TextRange{5, 2}));

    shown.view->scrollToBottom();
    EXPECT_GT(shown.delegate.scrolls, 0);
    EXPECT_GT(shown.view->verticalScrollBar()->value(), 0);

    // The view has had the focus since it was shown. It must give it up first, or the refusal
    // below would have nothing to prevent.
    shown.view->resignFirstResponder();
    EXPECT_FALSE(shown.view->isFirstResponder());
    shown.delegate.allowBeginEditing = false;
    EXPECT_FALSE(shown.view->becomeFirstResponder());
    EXPECT_FALSE(shown.view->isFirstResponder());
    shown.delegate.allowBeginEditing = true;
    const int begins = shown.delegate.begins;
    EXPECT_TRUE(shown.view->becomeFirstResponder());
    EXPECT_TRUE(shown.view->isFirstResponder());
    EXPECT_EQ(shown.delegate.begins, begins + 1);
    const int ends = shown.delegate.ends;
    shown.view->resignFirstResponder();
    EXPECT_EQ(shown.delegate.ends, ends + 1);
}

TEST(TextView, ShowsItsInputAccessoryViewAsTheKeyboardStripWhileEditing)
{
    ShownTextView shown;
    // Editing has to be over before the accessory is set, so that the strip is seen to appear with
    // becomeFirstResponder and not earlier.
    shown.view->resignFirstResponder();
    QWidget accessory;
    accessory.resize(400, 36);
    shown.view->setInputAccessoryView(&accessory);
    EXPECT_FALSE(kit::Keyboard::isShown());

    ASSERT_TRUE(shown.view->becomeFirstResponder());
    EXPECT_TRUE(kit::Keyboard::isShown());
    EXPECT_EQ(kit::Keyboard::currentInput(), shown.view);
    EXPECT_EQ(accessory.parentWidget(), &shown.window);
    EXPECT_TRUE(accessory.isVisible());
    // QRect::bottom() is top + height - 1, so a strip flush with the lower edge of a window 300
    // high ends at 299.
    EXPECT_EQ(accessory.geometry().bottom(), shown.window.height() - 1);

    // A button of the strip that takes the focus does not end editing; the focus comes back.
    auto* key = new QPushButton("(", &accessory);
    key->show();
    key->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(kit::Keyboard::isShown());
    EXPECT_TRUE(shown.view->isFirstResponder());
    // The view stays first responder throughout, but the widget focus returns through the event
    // loop and has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.view->hasFocus(); }, 5000));

    shown.view->resignFirstResponder();
    EXPECT_FALSE(kit::Keyboard::isShown());
    EXPECT_FALSE(accessory.isVisible());
    // The accessory is a local of this test, so the view lets go of it before it is destroyed.
    shown.view->setInputAccessoryView(nullptr);
}

TEST(TextView, ScrollsARangeIntoViewKeepingTheSelection)
{
    ShownTextView shown;
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QString("line %1").arg(i);
    shown.view->setText(lines.join('\n'));
    shown.view->setSelectedRange({2, 3});
    const auto shows = [&](int line) {
        // A line counts as shown only if it lies wholly inside the viewport, with one pixel
        // allowed for rounding; a line cut off at an edge does not.
        for (const TextView::VisibleLine& visible : shown.view->visibleLines())
            if (visible.lineIndex == line)
                return visible.top >= 0 && visible.top + visible.height <= shown.view->viewport()->height() + 1;
        return false;
    };
    ASSERT_FALSE(shows(200));
    shown.view->scrollRangeToVisible(shown.view->lineRanges()[200]);
    EXPECT_TRUE(shows(200));
    // Moving the text cursor to the line would also scroll there, but would lose the selection;
    // this rules that out.
    EXPECT_EQ(shown.view->selectedRange(), (TextRange{2, 3}));
    shown.view->scrollToBottom();
    EXPECT_TRUE(shows(299));
}

TEST(TextView, ANonEditableViewRefusesTyping)
{
    ShownTextView shown;
    shown.view->setText("fixed");
    shown.view->setEditable(false);
    QTest::keyClicks(shown.view, "abc");
    EXPECT_EQ(shown.view->text(), QString("fixed"));
    // Typing is turned away before the delegate is consulted, so a read-only view sends no
    // queries.
    EXPECT_TRUE(shown.delegate.asked.empty());
}

TEST(TextView, ContentInsetKeepsSpaceFreeBelowTheText)
{
    ShownTextView shown;
    const int full = shown.view->viewport()->height();
    shown.view->setContentInset(QMarginsF(0, 0, 0, 40));
    // The inset is taken from the viewport itself, not added as padding inside the document, so
    // its height drops by exactly 40.
    EXPECT_EQ(shown.view->viewport()->height(), full - 40);
    EXPECT_EQ(shown.view->contentInset().bottom(), 40);
}

} // namespace
