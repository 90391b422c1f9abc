/*
 * Shows a code view in a window and checks what it displays: colours, gutter, delegate calls and
 * recolouring after edits. shownKinds turns each displayed colour back into a letter for its token
 * kind, and the tests compare that with a written string or with lexedKinds, a fresh pass of the
 * lexer over the whole text. Colouring can go on in the event loop after a change, so the long
 * text needs waitForColours before it is read.
 */
#include "CodeViewTestSupport.h"
#include "QStringPrinting.h"
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>

using kit::Color;
using kit::TokenKind;
using namespace codeviewtest;

namespace {

TEST(CodeView, ColoursTheTextAndRecoloursItWhenTheThemeChanges)
{
    ShownCodeView shown;
    shown.view->setText("x = 1  # done\nif s: print('a')");
    EXPECT_EQ(shown.delegate.lexersMade, 1);
    EXPECT_EQ(shownKinds(*shown.view, shown.theme), QString("....n..cccccc\nkk....iiiii.sss."));

    // The token colours of the two themes do not overlap: a number is 0x101030 in the first and
    // 0x202040 here. A character left in its old colour would read as "?", so getting the same
    // letters again proves that the new theme reached them.
    const TestTheme other(0x202020, true, 24);
    shown.view->setTheme(other);
    EXPECT_EQ(shownKinds(*shown.view, other), QString("....n..cccccc\nkk....iiiii.sss."));
    EXPECT_EQ(shown.view->textView()->displayedFormatAt(4).foreground().color(),
              other.color(TokenKind::Number).toQColor());
    EXPECT_EQ(shown.view->textView()->palette().color(QPalette::Base), other.backgroundColor().toQColor());
}

TEST(CodeView, ShowsTheGutterWithLineNumbersOrHidesIt)
{
    ShownCodeView shown;
    shown.view->setText("a\nb\nc");
    EXPECT_TRUE(shown.view->showsLineNumbers());
    EXPECT_GE(shown.view->gutterWidth(), 24);
    EXPECT_EQ(shown.view->textView()->x(), shown.view->gutterWidth());

    shown.view->setTheme(TestTheme(0x101010, false, 0));
    EXPECT_FALSE(shown.view->showsLineNumbers());
    EXPECT_EQ(shown.view->gutterWidth(), 0);
    EXPECT_EQ(shown.view->textView()->x(), 0);

    // The gutter widens for line numbers of more digits.
    shown.view->setTheme(TestTheme(0x101010, true, 0));
    const int narrow = shown.view->gutterWidth();
    QStringList many;
    for (int i = 0; i < 12000; ++i)
        many << "x";
    shown.view->setText(many.join('\n'));
    EXPECT_GT(shown.view->gutterWidth(), narrow);
}

TEST(CodeView, TellsItsDelegateOfChangesPassedOnByTheTextViewsNewDelegate)
{
    ShownCodeView shown;
    shown.view->setText("x");
    // An owner takes over the inner text view's delegate and passes its notifications on.
    struct Owner : kit::TextViewDelegate {
        kit::CodeView* codeView;
        void textViewDidChange(kit::TextView* view) override { codeView->textViewDidChange(view); }
        void textViewDidChangeSelection(kit::TextView* view) override { codeView->textViewDidChangeSelection(view); }
    } owner;
    owner.codeView = shown.view;
    shown.view->textView()->setDelegate(&owner);
    shown.view->textView()->setFocus();
    shown.view->textView()->setSelectedRange({1, 0});
    const int selections = shown.delegate.selections;
    QTest::keyClicks(shown.view->textView(), " = '#'");
    // One change for each of the six typed characters, all reaching the code view through the
    // owner.
    EXPECT_EQ(shown.delegate.changes, 6);
    EXPECT_GT(shown.delegate.selections, selections);
    EXPECT_EQ(shownKinds(*shown.view, shown.theme), QString("....sss"));

    shown.view->insertText(" # c");
    EXPECT_EQ(shown.delegate.changes, 7);
    EXPECT_EQ(shownKinds(*shown.view, shown.theme), QString("....sss.ccc"));
    // The owner is declared after the view and so destroyed before it; without this the text view
    // would be left with a pointer to a dead delegate.
    shown.view->textView()->setDelegate(nullptr);
}

TEST(CodeView, RecolouringAfterEditsMatchesAFullPass)
{
    ShownCodeView shown;
    QStringList lines;
    const char* pieces[] = {"def f(x):", "    return x.y + 12", "s = 'a # b'", "'''doc", "still doc", "'''",
                            "print(\"hi\") # note", "if a in b: pass", "t = \"\"\"x", "y\"\"\" + 1", "f(<#v#>)"};
    for (int i = 0; i < 120; ++i)
        lines << pieces[i % std::size(pieces)];
    shown.view->setText(lines.join('\n'));
    ASSERT_TRUE(waitForColours(*shown.view)); // only the lines on screen are coloured at once
    ASSERT_EQ(shownKinds(*shown.view, shown.theme), lexedKinds(shown.view->text()));

    // Edits that open and close strings and comments anywhere, one after another.
    const QString inserts[] = {"\"\"\"", "'''", "\"", "'", "#", "\n", "print(", "1", ".x", " if ", "<#", "#>", "\n'''\n"};
    // The fixed seed repeats the same edits on each run, so a failing step can be found again.
    QRandomGenerator random(20261218);
    kit::TextView* text = shown.view->textView();
    for (int step = 0; step < 400; ++step) {
        const qsizetype size = text->length();
        const qsizetype at = random.bounded(int(size + 1));
        if (random.bounded(3) == 0 && size > 0) {
            // Takes out one to five characters, cut short at the end of the text; when at equals
            // size the length is 0 and nothing changes.
            const qsizetype length = std::min<qsizetype>(random.bounded(1, 6), size - at);
            text->replace({at, length}, QString());
        } else {
            text->replace({at, 0}, inserts[random.bounded(int(std::size(inserts)))]);
        }
        // Waits only after every 20th edit, so that edits can pile up while earlier colouring is
        // still under way.
        if (step % 20 == 19) {
            ASSERT_TRUE(waitForColours(*shown.view));
            ASSERT_EQ(shownKinds(*shown.view, shown.theme), lexedKinds(text->text())) << "after step " << step;
        }
    }
    // And so does undoing all of it.
    while (text->undoManager()->canUndo())
        text->undoManager()->undo();
    // Undo has to end at the text given to setText, not go on to an empty view.
    EXPECT_EQ(text->text(), lines.join('\n'));
    ASSERT_TRUE(waitForColours(*shown.view));
    EXPECT_EQ(shownKinds(*shown.view, shown.theme), lexedKinds(text->text()));
}

// The lexer comes from the delegate, so without one even "if" and "1" stay uncoloured.
TEST(CodeView, WithoutALexerTheTextIsPlain)
{
    ShownCodeView shown;
    shown.view->setDelegate(nullptr);
    shown.view->setText("if x: 1");
    EXPECT_EQ(shownKinds(*shown.view, shown.theme), QString("......."));
}

TEST(DefaultSourceCodeTheme, GivesTheValuesThemesTakeOver)
{
    const kit::DefaultSourceCodeTheme theme;
    ASSERT_TRUE(theme.lineNumbersStyle().has_value());
    EXPECT_EQ(theme.lineNumbersStyle()->font.name(), QString("Menlo"));
    EXPECT_EQ(theme.lineNumbersStyle()->font.pointSize(), 10);
    EXPECT_EQ(theme.lineNumbersStyle()->textColor, Color::srgbHex(0x646464));
    EXPECT_EQ(theme.gutterStyle().minimumWidth, 24);
    // Placeholders take the same colour as the background, checked on the next line.
    EXPECT_EQ(theme.color(TokenKind::EditorPlaceholder), Color::srgbHex(0x1F2029));
    EXPECT_EQ(theme.backgroundColor(), Color::srgbHex(0x1F2029));
    // The standard attributes of a token: its kind's colour as foreground, nothing else.
    const kit::Attributes attributes = theme.attributes(TokenKind::Keyword);
    // A wrong size ends the test here, before the first element is read.
    ASSERT_EQ(attributes.size(), 1u);
    EXPECT_EQ(attributes[0].first, kit::AttributeKey::ForegroundColor);
    EXPECT_EQ(std::get<Color>(attributes[0].second), theme.color(TokenKind::Keyword));
}

} // namespace
