/*
 * Plays both ends of code completion: key clicks make the editor leave a request in the mailbox of
 * PyInterface, and hand-made answers passed to setCompletCode fill the bar of cells above the
 * keyboard. A cell picked with the mouse then changes the text, which the tests read back with the
 * caret shown as "|". The mailbox and the log of played sounds are shared by the whole process, so
 * tests empty them before they count on their content. Answers have to be a turn of the main loop
 * apart, which answer() sees to.
 */
#include "TypingHarness.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Python/PyRequests.h"
#include "Themes/Themes.h"
#include <QRegularExpression>
#include "Util/ThemeUtil.h"

namespace {

// An empty mailbox reads as "<empty>", so one string comparison covers both cases and a failure
// prints what was waiting.
QString pending()
{
    return PyInterface::userInput().value_or(QStringLiteral("<empty>"));
}

// An answer from the Python side, then the main loop's next turn, when the next one may come.
void answer(EditingScreen& editing, const QStringList& suggestions, const QStringList& completions,
            const QStringList& kinds)
{
    // A stop character typed in this turn may have stored an empty answer already.
    ASSERT_TRUE(eventually([&] { return !editing.editor()->isLoadOver(); }));
    // isLoadOver() turns true here and stays so until the main loop moves on. The wait after it
    // lets callers give one answer straight after another without the second being dropped.
    editing.editor()->setCompletCode(suggestions, completions, kinds);
    ASSERT_TRUE(eventually([&] { return !editing.editor()->isLoadOver(); }));
}

// Needs a cell with a label for each item, since neither pointer is checked. Callers take first()
// of the result, so the bar must also hold at least one item.
QStringList cellTexts(PyCompView* bar)
{
    QStringList texts;
    for (int i = 0; i < bar->numberOfItems(); ++i)
        texts << bar->cellForItem(i)->findChild<kit::Label*>()->text();
    return texts;
}

// Goes through a real click so that the bar's own selection handling runs. A failed ASSERT leaves
// this helper but not the test that called it.
void pick(PyCompView* bar, int item)
{
    ASSERT_NE(bar->cellForItem(item), nullptr);
    QTest::mouseClick(bar->cellForItem(item), Qt::LeftButton);
}

// Serves as suggestions, completions and kinds at once where a test looks at nothing but the
// number of cells.
const QStringList five = {"a", "b", "c", "d", "e"};

} // namespace

TEST(EditorCompletion, TypingAsksForTheCodeBeforeTheCaretAndAStopCharacterClearsTheBar)
{
    EditingScreen editing;
    const auto request = [&](const QString& code) {
        return PyRequests::completion(code, editing.screen->docpath(), editing.screen->hash());
    };
    QTest::keyClicks(editing.inner, "p");
    EXPECT_EQ(pending(), "<empty>") << "one character before the caret asks nothing";
    QTest::keyClicks(editing.inner, "r");
    EXPECT_EQ(pending(), request("pr"));
    QTest::keyClicks(editing.inner, "i");
    EXPECT_EQ(pending(), request("pr")) << "a request waiting in the mailbox keeps its place";
    // Makes room for the next request. Return must leave the mailbox empty too: had it asked for
    // "pri\n", that request would have kept its place and the "x" would not show up below.
    PyInterface::setUserInput(std::nullopt);
    QTest::keyClick(editing.inner, Qt::Key_Return);
    QTest::keyClicks(editing.inner, "x");
    // The request carries the text from the start of the script, earlier lines included, not just
    // the word at the caret.
    EXPECT_EQ(pending(), request("pri\nx"));

    answer(editing, {"real", "imag"}, {"real", "imag"}, {"instance", "instance"});
    EXPECT_TRUE(editing.bar()->isVisible());
    PyInterface::setUserInput(std::nullopt);
    // The bar is showing two names at this point, so the stop character has something to clear as
    // well as a request to hold back.
    QTest::keyClicks(editing.inner, ":");
    EXPECT_EQ(pending(), "<empty>");
    EXPECT_TRUE(editing.editor()->suggestions().isEmpty());
    EXPECT_FALSE(editing.bar()->isVisible());
}

TEST(EditorCompletion, NoRequestWhileARunIsUnansweredOrTheEditorIsNotBeingEdited)
{
    EditingScreen editing;
    editing.setText("pri|");
    editing.screen->doRun(); // closes the keyboard and marks a request in flight
    PyInterface::setUserInput(std::nullopt);
    // The run took the keyboard away. Editing again leaves the unanswered run as the one reason
    // for not asking.
    ASSERT_TRUE(editing.inner->becomeFirstResponder());
    QTest::keyClicks(editing.inner, "n");
    EXPECT_EQ(pending(), "<empty>");
    // Now the other way round: the run is over but the editor is not being edited. The caret goes
    // to 2 in "prin", where "pr" would be long enough to ask for.
    editing.screen->setScriptStatus(false);
    editing.inner->resignFirstResponder();
    editing.inner->setSelectedRange({2, 0});
    EXPECT_EQ(pending(), "<empty>");
}

TEST(EditorCompletion, TheBarShowsAtMostTwentyCellsFromTheStart)
{
    EditingScreen editing;
    editing.setText("x|");
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many << QStringLiteral("name_%1").arg(i);
    answer(editing, many, many, many);
    EXPECT_EQ(editing.bar()->numberOfItems(), 20);
    EXPECT_EQ(cellTexts(editing.bar()).first(), "name_0");
    EXPECT_TRUE(editing.bar()->isVisible());
    // The content is wider than the bar; a new answer scrolls back to the first cell.
    editing.bar()->horizontalScrollBar()->setValue(200);
    // Without a bar that has really scrolled, the check for offset 0 below would pass without
    // proving anything.
    ASSERT_GT(editing.bar()->contentOffset().x(), 0);
    // Leaves 24 names, still above the limit of 20, and starts at name_1 so that refilled cells
    // can be told from old ones.
    answer(editing, many.mid(1), many.mid(1), many.mid(1));
    EXPECT_EQ(editing.bar()->contentOffset(), QPoint(0, 0));
    EXPECT_EQ(cellTexts(editing.bar()).first(), "name_1");
    // Cells are as wide as their text.
    EXPECT_LT(editing.bar()->cellForItem(0)->width(), 150);
    // The cell must be wider than its label wants to be, which leaves a margin around the text.
    answer(editing, {"a_much_longer_name_than_the_others"}, {""}, {""});
    EXPECT_GT(editing.bar()->cellForItem(0)->width(), editing.bar()->cellForItem(0)->findChild<kit::Label*>()->sizeHint().width());
    answer(editing, {}, {}, {});
    EXPECT_FALSE(editing.bar()->isVisible());
}

TEST(EditorCompletion, TheBarSitsOnTheKeyBar)
{
    EditingScreen editing;
    const int height = editing.screen->view()->height();
    const QRect keyboard = kit::Keyboard::frame();
    // QRect::bottom() is the last row inside the rectangle, hence the 1 added to get the edge.
    EXPECT_EQ(editing.bar()->geometry().bottom() + 1, height - keyboard.height());
    EXPECT_EQ(editing.bar()->width(), editing.editor()->view()->width());
    // The inset lets the last line of text scroll clear of the keyboard and one bar height, with
    // 10 points to spare.
    EXPECT_EQ(editing.screen->editorView()->textView()->contentInset().bottom(),
              keyboard.height() + PyKeyView::barHeight + 10);
    answer(editing, {"x"}, {"x"}, {""});
    EXPECT_TRUE(editing.bar()->isVisible());
    editing.inner->resignFirstResponder();
    EXPECT_FALSE(editing.bar()->isVisible()) << "the keyboard went, and the bar with it";
    answer(editing, {"late"}, {"late"}, {""});
    EXPECT_FALSE(editing.bar()->isVisible()) << "an answer after editing ended shows no bar";

    // A taller window moves the keyboard down, and the bar with it.
    ASSERT_TRUE(editing.inner->becomeFirstResponder());
    editing.shown.setScreenHeight(editing.screen, height + 100);
    // The keyboard's frame is asked for again, as the one read at the start belongs to the old
    // window height.
    EXPECT_EQ(editing.bar()->geometry().bottom() + 1, height + 100 - kit::Keyboard::frame().height());
}

// The editor offers the whole answer or nothing. With no selection, a letter or "_" right after
// the caret means the caret is inside a word and gives 0, as in "pr|int". One selected character
// still gives 5, two give 0. An empty text gives 5.
TEST(EditorCompletion, CountRulesAtTheCaret)
{
    struct Case {
        const char* text; // "|" is the caret
        int selected;     // characters selected from the caret
        int offered;
    } cases[] = {
        {"print|", 0, 5},
        {"pr|int", 0, 0},
        {"x = |_y", 0, 0},
        {"pr|int", 2, 0},
        {"pr|int", 1, 5},
        {"x = |", 0, 5},
        {"x |yz", 0, 0},
        {"x| yz", 0, 5},
        {"|", 0, 5},
    };
    EditingScreen editing;
    editing.setText("x|");
    // One stored answer serves all the cases, so a count of 0 comes from the caret and not from a
    // lack of suggestions.
    answer(editing, five, five, five);
    // Not being edited, the caret's moves below neither ask nor clear anything.
    editing.inner->resignFirstResponder();
    for (const Case& c : cases) {
        editing.setText(QString::fromUtf8(c.text));
        // setText() has put the caret where "|" stood; this keeps that place and stretches the
        // selection from it.
        editing.inner->setSelectedRange({editing.selection().location, c.selected});
        EXPECT_EQ(editing.editor()->numberOfSuggestionsInInputAssistantView(), c.offered) << c.text;
    }
    // The bar counts with the same rules when an answer comes.
    ASSERT_TRUE(editing.inner->becomeFirstResponder());
    editing.setText("pr|int");
    answer(editing, five, five, five);
    EXPECT_EQ(editing.bar()->numberOfItems(), 0);
}

TEST(EditorCompletion, PickingACellInsertsItsCompletion)
{
    EditingScreen editing;
    editing.setText("pri|");
    // "pri" and "nt()" join to "print()", and the kind "function" is what puts the caret between
    // the parentheses.
    answer(editing, {"print", "private"}, {"nt()", "vate"}, {"function", "statement"});
    kit::clearPlayedSystemSounds();
    pick(editing.bar(), 0);
    EXPECT_EQ(editing.caretText(), "print(|)");
    // The insertion may leave the bar without a cell, so null is accepted and tested first.
    EXPECT_FALSE(editing.bar()->cellForItem(0) && editing.bar()->cellForItem(0)->isSelected());
    EXPECT_EQ(kit::playedSystemSounds(), QList<kit::SystemSoundID>{1155});

    // A suggestion that does not continue the word replaces it, unless it holds "_".
    editing.setText("x = pt|");
    answer(editing, {"path", "my_path"}, {"", ""}, {"instance", "instance"});
    kit::clearPlayedSystemSounds();
    // The name with "_" goes first because it leaves the text alone, so the same answer can be
    // used for the second pick. It still plays the sound.
    pick(editing.bar(), 1);
    EXPECT_EQ(editing.caretText(), "x = pt|");
    EXPECT_EQ(kit::playedSystemSounds(), QList<kit::SystemSoundID>{1155});
    pick(editing.bar(), 0);
    EXPECT_EQ(editing.caretText(), "x = path|");
}

// The stored completion may overlap the word or leave a gap, so plain joining is not enough: "pri"
// + "rint()" would give "prirint()" and "p" + "nt()" would give "pnt()". Both must end as
// "print()".
TEST(EditorCompletion, AnAnswerMadeForAnEarlierWordStillCompletesTheWordAsItIsNow)
{
    struct Case {
        const char* before;
        const char* completion; // made for a word typed further, or less far, than now
        const char* kind;
        const char* after;
    } cases[] = {
        {"pri|", "rint()", "function", "print(|)"}, // made for "p"
        {"p|", "nt()", "function", "print(|)"},     // made for "pri"
        {"pri|", "nt()", "function", "print(|)"},   // made for "pri" itself
        {"x.re|", "al", "instance", "x.real|"},
        {"x.rea|", "eal", "instance", "x.real|"},
        {"x.|", "real", "instance", "x.real|"},
    };
    for (const Case& c : cases) {
        // A new screen for each case keeps the answer and text of the last one out of it.
        EditingScreen editing;
        editing.setText(QString::fromUtf8(c.before));
        // Gets the suggestion from the expected text: "print(|)" loses its brackets and caret mark
        // and gives "print", while "x.real|" gives "real", the part after the last dot.
        const QString name = QString::fromUtf8(c.after).remove(QRegularExpression("[(|)]")).section('.', -1);
        answer(editing, {name}, {QString::fromUtf8(c.completion)}, {QString::fromUtf8(c.kind)});
        pick(editing.bar(), 0);
        EXPECT_EQ(editing.caretText(), QString::fromUtf8(c.after)) << c.before << " + " << c.completion;
    }
}

TEST(EditorCompletion, UnevenListsAreKeptAndAPickBeyondAnyListDoesNothing)
{
    EditingScreen editing;
    editing.setText("ab|");
    // Three suggestions, one completion and two kinds. The bar counts suggestions, so it has cells
    // that have no completion behind them.
    answer(editing, {"abc", "abd", "abe"}, {"c"}, {"class", "class"});
    EXPECT_EQ(editing.editor()->suggestions().size(), 3);
    EXPECT_EQ(editing.editor()->completions().size(), 1);
    EXPECT_EQ(editing.bar()->numberOfItems(), 3);
    kit::clearPlayedSystemSounds();
    pick(editing.bar(), 2);
    // No cell exists for these two indexes, so the editor is called directly instead of through a
    // click.
    editing.editor()->inputAssistantView(-1);
    editing.editor()->inputAssistantView(99);
    EXPECT_EQ(editing.caretText(), "ab|");
    EXPECT_TRUE(kit::playedSystemSounds().isEmpty());
    pick(editing.bar(), 0);
    EXPECT_EQ(editing.caretText(), "abc|");
}

TEST(EditorCompletion, ASecondAnswerInTheSameTurnIsDropped)
{
    EditingScreen editing;
    editing.setText("x|");
    // Calls the editor directly, because answer() would wait for the next turn and the second
    // answer would then be accepted.
    editing.editor()->setCompletCode({"first"}, {"first"}, {""});
    editing.editor()->setCompletCode({"second"}, {"second"}, {""});
    EXPECT_EQ(editing.editor()->suggestions(), QStringList{"first"});
    ASSERT_TRUE(eventually([&] { return !editing.editor()->isLoadOver(); }));
    editing.editor()->setCompletCode({"third"}, {"third"}, {""});
    EXPECT_EQ(editing.editor()->suggestions(), QStringList{"third"});
}

TEST(EditorCompletion, CellsTakeTheThemeColoursOfTheirKind)
{
    struct Case {
        size_t theme;
    } themes[] = {{0}, {1}};
    for (const Case& c : themes) {
        // Set before the screen is built, so that its bar and cells are made under this theme.
        ThemeUtil::setTheme(*Themes()[c.theme].value);
        EditingScreen editing;
        editing.setText("x|");
        // Six suggestions but five kinds: "missing" has none and must get the plain colour, as
        // "instance" does.
        answer(editing, {"C", "f", "m", "k", "other", "missing"}, {"", "", "", "", "", ""},
               {"class", "function", "module", "keyword", "instance"});
        const auto theme = ThemeUtil::Theme();
        const bool dark = theme->keyboardAppearance() == kit::TextView::KeyboardAppearance::Dark;
        const auto code = theme->sourceCodeTheme();
        // The plain colour follows the keyboard's appearance, not the colours of the source code
        // theme.
        const kit::Color plain = dark ? kit::Color::white() : kit::Color::black();
        const QList<kit::Color> expected = {code->color(kit::TokenKind::Identifier),
                                            code->color(kit::TokenKind::Identifier),
                                            code->color(kit::TokenKind::String),
                                            code->color(kit::TokenKind::Keyword), plain, plain};
        for (int i = 0; i < 6; ++i) {
            kit::CollectionViewCell* cell = editing.bar()->cellForItem(i);
            EXPECT_EQ(cell->findChild<kit::Label*>()->textColor(), expected[i]) << "cell " << i;
            EXPECT_EQ(cell->backgroundColor(), dark ? ThemeUtil::compColor2() : ThemeUtil::compColor1());
        }
    }
    // Drops the stored choice, so that later tests do not inherit the second theme.
    kit::UserDefaults::standard().removeObject("theme");
}
