/*
 * Drives a shown code editor with key events, key bar texts and taps, and compares the text and
 * caret, written as "|", with what the typing rules should give. EditingScreen stores the
 * indentation setting, opens the screen and gives its inner text view the focus; setText then
 * places the caret before anything is typed. Played sounds are cleared once the screen is up, so a
 * test counts just the clicks its own calls cause.
 */
#include "TypingHarness.h"

#include "Platform/UI/Pasteboard.h"

namespace {

// What the user types goes as keys into the editor; the text then shows "|" at the caret.
void typeKeys(kit::TextView* inner, const QString& keys)
{
    // Return and Tab go by key code, the rest one character at a time, so each rule meets the text
    // and caret that the key before it left.
    for (QChar c : keys) {
        if (c == u'\n')
            QTest::keyClick(inner, Qt::Key_Return);
        else if (c == u'\t')
            QTest::keyClick(inner, Qt::Key_Tab);
        else
            QTest::keyClicks(inner, QString(c));
    }
}

} // namespace

TEST(EditorTyping, TypedKeysFollowTheRules)
{
    struct Case {
        const char* indentation; // "" leaves the setting absent: two spaces
        const char* before;      // "|" is the caret
        const char* keys;
        const char* after;
    } cases[] = {
        {"", "|", "(", "(|)"},
        {"", "|", "'", "'|'"},
        {"", "|", "\"", "\"|\""},
        {"", "x = |", "{", "x = {|}"},
        {"", "print|", "(x", "print(x|)"},
        {"", "|", "print(\"x\")", "print(\"x\")|"}, // closing what was paired steps over it
        {"", "|", "d[{'k'}]", "d[{'k'}]|"},
        {"", "f(a|)", ")", "f(a)|"},
        {"", "x|", ")", "x)|"},
        {"", "(|x)", ")", "()|x)"},
        {"", "    if x:|", "\n", "    if x:\n      |"},
        {"\t", "    if x:|", "\n", "    if x:\n    \t|"},
        {"    ", "def f(a, b) :  |", "\n", "def f(a, b) :  \n    |"},
        {"", "|x = 1", "\n", "\n|x = 1"},
        {"", "a\n|b", "\n", "a\n\n|b"},
        {"", "\t  x = 1|", "\n", "\t  x = 1\n  |"},
        {"\t", "\t\tx|", "\n", "\t\tx\n\t\t|"},
        {"", "x|", "\n", "x\n|"},
        {"", "|", "\t", "  |"},
        {"\t", "|", "\t", "\t|"},
        {"        ", "a|b", "\t", "a        |b"},
        {"abc", "|", "\t", "  |"},         // not a tab or one to eight spaces: two spaces
        {"         ", "|", "\t", "  |"},
        {"", "plain|", " + 1", "plain + 1|"},
    };
    // Each case gets its own screen: the constructor stores the setting before it opens the editor
    // and the destructor removes it, so no indentation or undo step carries over.
    for (const Case& c : cases) {
        EditingScreen editing(QString::fromUtf8(c.indentation));
        editing.setText(QString::fromUtf8(c.before));
        // For a Return after "    if x:" with a tab as the setting, the new line takes the four
        // leading spaces and one tab more for the colon. Blanks after the colon, as in "def f(a,
        // b) :  ", do not stop the extra indent.
        typeKeys(editing.inner, QString::fromUtf8(c.keys));
        EXPECT_EQ(editing.caretText(), QString::fromUtf8(c.after))
            << "typing " << c.keys << " into " << c.before << " with indentation '" << c.indentation << "'";
    }
}

TEST(EditorTyping, APairOverASelectionReplacesIt)
{
    EditingScreen editing;
    editing.setText("x = word");
    // Location 4 and length 4 select "word", which the pair drops rather than encloses; the caret
    // still ends up between the brackets.
    editing.inner->setSelectedRange({4, 4});
    QTest::keyClicks(editing.inner, "[");
    EXPECT_EQ(editing.caretText(), "x = [|]");
    // A tab over a selection replaces it too.
    editing.setText("a selected b");
    // The eight selected characters from 2 give way to the default two spaces, so the caret lands
    // at 4, before the space that was already there.
    editing.inner->setSelectedRange({2, 8});
    QTest::keyClick(editing.inner, Qt::Key_Tab);
    EXPECT_EQ(editing.caretText(), "a   | b");
}

TEST(EditorTyping, UndoTakesAPairOrAnAutoIndentAwayAsOneStep)
{
    EditingScreen editing;
    editing.setText("    if x:|");
    QTest::keyClick(editing.inner, Qt::Key_Return);
    ASSERT_EQ(editing.caretText(), "    if x:\n      |");
    // One undo has to take the line break and all six spaces, four copied and two added, not just
    // the part inserted last.
    editing.undoKey();
    EXPECT_EQ(editing.text(), "    if x:");

    editing.setText("f|");
    QTest::keyClicks(editing.inner, "(");
    ASSERT_EQ(editing.caretText(), "f(|)");
    editing.undoKey();
    EXPECT_EQ(editing.text(), "f");
    // Redo brings the pair back whole, and undoing it does not open a new pair.
    QTest::keyClick(editing.inner, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editing.text(), "f()");
    editing.undoKey();
    EXPECT_EQ(editing.text(), "f");
}

// A line break or bracket that undo puts back must not set off the rules again: "y" returns to its
// line without an indent, and "(" stays without a ")".
TEST(EditorTyping, UndoingADeletedBracketOrLineBreakPutsBackOnlyThat)
{
    EditingScreen editing;
    editing.setText("    if x:\n|y");
    QTest::keyClick(editing.inner, Qt::Key_Backspace);
    ASSERT_EQ(editing.text(), "    if x:y");
    editing.undoKey();
    EXPECT_EQ(editing.text(), "    if x:\ny");
    editing.setText("(|");
    QTest::keyClick(editing.inner, Qt::Key_Backspace);
    editing.undoKey();
    EXPECT_EQ(editing.text(), "(");
}

TEST(EditorTyping, KeyBarTextsGoThroughTheSameRules)
{
    EditingScreen editing("\t");
    editing.setText("x|");
    editing.editor()->insertChar(QStringLiteral("⇥"));
    EXPECT_EQ(editing.caretText(), "x\t|");
    editing.editor()->insertChar(QStringLiteral("⇤"));
    EXPECT_EQ(editing.caretText(), "x\t|");
    // This undoes the tab inserted above and the next text redoes it, so both depend on that tab
    // being the latest step.
    editing.editor()->insertChar(QStringLiteral("↩"));
    EXPECT_EQ(editing.text(), "x");
    editing.editor()->insertChar(QStringLiteral("↪"));
    EXPECT_EQ(editing.text(), "x\t");
    kit::Pasteboard::general().setString("pasted");
    editing.editor()->insertChar(QStringLiteral("⌘"));
    EXPECT_EQ(editing.caretText(), "x\tpasted|");
    editing.editor()->insertChar(std::nullopt);
    EXPECT_EQ(editing.caretText(), "x\tpasted|");
    // Every key's text clicks, whether the rules inserted it or not; nothing clicks for none.
    EXPECT_EQ(kit::playedSystemSounds(), (QList<kit::SystemSoundID>{1123, 1123, 1123, 1123, 1123}));
}

TEST(EditorTyping, TappedKeysTypeTheirTitles)
{
    EditingScreen editing;
    editing.setText("x|");
    for (const char* title : {"_", "(", "'", ",", ".", "+", "=", ":", "⇥"})
        editing.tapKey(QString::fromUtf8(title));
    // The "(" and "'" keys each open a pair and the later keys go inside both, so the closing "')"
    // stays behind the caret; the last key adds the default two spaces.
    EXPECT_EQ(editing.caretText(), "x_(',.+=:  |')");
    EXPECT_EQ(kit::playedSystemSounds().count(1123), 9);
    EXPECT_TRUE(editing.inner->hasFocus()) << "a key never takes the focus from the text";
}

TEST(EditorTyping, CaretMovesOneCharacterAndStopsAtTheEnds)
{
    EditingScreen editing;
    editing.setText("a|b");
    editing.editor()->moveLRTab(true);
    EXPECT_EQ(editing.caretText(), "|ab");
    editing.editor()->moveLRTab(true);
    EXPECT_EQ(editing.caretText(), "|ab");
    editing.inner->setSelectedRange({1, 1});
    editing.editor()->moveLRTab(false);
    EXPECT_EQ(editing.caretText(), "ab|");
    editing.editor()->moveLRTab(false);
    EXPECT_EQ(editing.caretText(), "ab|");
    // Four calls give two sounds: a move that finds the caret already at an end is silent.
    EXPECT_EQ(kit::playedSystemSounds(), (QList<kit::SystemSoundID>{1155, 1155}));
}
