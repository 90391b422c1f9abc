/*
 * Presses, drags and holds the keys of the bar above the keyboard and checks what gets typed. A
 * short hold opens a popup of alternatives, sliding moves its highlight, and lifting the finger
 * types the highlighted one or runs its action. A drag that starts without a hold moves the caret
 * instead. HeldKey carries the finger's place from press to lift, so its moves must come between
 * the two. The sound log tells how often a highlight or caret step took place.
 */
#include "TypingHarness.h"

#include "Themes/Themes.h"
#include "Util/ThemeUtil.h"

namespace {

// A finger held on a key until its long press begins.
struct HeldKey {
    // Must stay declared before the position, because members are initialised in this order and
    // the position is worked out from the key's width.
    kit::Button* key;
    QPoint at;

    HeldKey(EditingScreen& editing, const QString& title) : key(editing.key(title)), at(key->width() / 2, 15)
    {
        // Shortened before the press, as the recognizers start timing when the finger goes down.
        for (auto* recognizer : key->findChildren<kit::LongPressGestureRecognizer*>())
            recognizer->setMinimumPressDuration(30);
        pressOn(key, at);
        EXPECT_TRUE(eventually([&] { return editing.editor()->longView()->isVisible(); }, 2000));
    }
    // Slides by whole key widths (and one point more, past the threshold), one step per move.
    void slide(int keys, int dy = 0)
    {
        // A negative count slides left, and 0 sends no move at all. The vertical shift goes into
        // the moves but is not remembered for the lift.
        const int step = keys > 0 ? 1 : -1;
        for (int i = 0; i != keys; i += step) {
            at += QPoint(step * (key->width() + 1), 0);
            moveOn(key, QPoint(at.x(), at.y() + dy));
        }
    }
    // Jumps in a single move and keeps the new place, so that a later slide or lift goes on from
    // there.
    void moveTo(QPoint point)
    {
        at = point;
        moveOn(key, at);
    }
    void lift() { liftOn(key, at); }
};

QStringList titles(const QList<kit::Button*>& buttons)
{
    QStringList result;
    for (kit::Button* b : buttons)
        result << b->title();
    return result;
}

// Gives an empty string when nothing is highlighted. Two highlighted buttons would show up joined
// by a comma and fail the comparison.
QString highlighted(const QList<kit::Button*>& buttons)
{
    QStringList result;
    for (kit::Button* b : buttons)
        if (b->isHighlighted())
            result << b->title();
    return result.join(',');
}

} // namespace

TEST(KeyBar, TenKeysAcrossTheBarAboveTheKeyboard)
{
    EditingScreen editing;
    EXPECT_EQ(titles(editing.keyBar()->items()),
              (QStringList{"⇥", "_", "(", ")", "'", ",", ".", "+", "=", ":"}));
    QWidget* bar = editing.keyBar()->view();
    EXPECT_EQ(bar->height(), PyKeyView::barHeight);
    EXPECT_EQ(bar->width(), editing.shown.window.width());
    EXPECT_EQ(editing.inner->inputAccessoryView(), bar);
    const int w = bar->width();
    // The position is multiplied before it is divided, so rounding does not add up across the bar.
    // At a width of 375 the third key starts at 75, not at 2 * 37 = 74.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(editing.keyBar()->items()[i]->geometry(), QRect(i * w / 10, 2, w / 10, 31)) << i;
    EXPECT_EQ(PyKeyView::alternatives("+"), (QStringList{"*", "/", "+", "-", "%"}));
    EXPECT_EQ(PyKeyView::alternatives(":"), (QStringList{"↩", "↪", "⌘", ":"}));
    // A key without alternatives gives an empty list.
    EXPECT_EQ(PyKeyView::alternatives("\\"), QStringList());
}

TEST(KeyBar, LongPressOnPlusSlidesToMinus)
{
    EditingScreen editing;
    editing.setText("a|");
    HeldKey plus(editing, "+");
    const QList<kit::Button*>& items = editing.editor()->longItems();
    EXPECT_EQ(titles(items), (QStringList{"*", "/", "+", "-", "%"}));
    EXPECT_EQ(highlighted(items), "+");
    QWidget* popup = editing.editor()->longView();
    // One key width for each of the five alternatives; the popup's lower edge then stands 4 points
    // above the key.
    EXPECT_EQ(popup->size(), QSize(5 * plus.key->width(), plus.key->height() + 8));
    const QPoint keyTop = editing.editor()->view()->mapFromGlobal(plus.key->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(popup->y(), keyTop.y() - (plus.key->height() + 8) - 4);
    // Emptied after the popup has opened, so the one sound found below belongs to the step from
    // "+" to "-".
    kit::clearPlayedSystemSounds();
    plus.slide(1);
    EXPECT_EQ(highlighted(items), "-");
    EXPECT_EQ(kit::playedSystemSounds(), QList<kit::SystemSoundID>{1155});
    plus.lift();
    EXPECT_EQ(editing.caretText(), "a-|");
    EXPECT_FALSE(popup->isVisible());

    HeldKey far(editing, "+");
    // "+" is third of five, so two steps reach "%" and the other three go past the end.
    far.slide(5);
    EXPECT_EQ(highlighted(items), "%") << "sliding past the last button keeps it";
    far.lift();
    EXPECT_EQ(editing.caretText(), "a-%|");
}

TEST(KeyBar, LongPressOnColonTypesItOrUndoesFromTheLeftEnd)
{
    EditingScreen editing;
    editing.setText("x|");
    HeldKey colon(editing, ":");
    EXPECT_EQ(highlighted(editing.editor()->longItems()), ":");
    // The popup would pass the right edge: it ends at the edge instead.
    QWidget* popup = editing.editor()->longView();
    EXPECT_EQ(popup->geometry().right() + 1, editing.editor()->view()->width());
    colon.lift();
    EXPECT_EQ(editing.caretText(), "x:|");

    HeldKey again(editing, ":");
    // The highlight starts on ":", the last of four, so three steps to the left reach the first.
    again.slide(-3);
    EXPECT_EQ(highlighted(editing.editor()->longItems()), "↩");
    again.lift();
    EXPECT_EQ(editing.caretText(), "x|") << "the typed colon is undone";
}

TEST(KeyBar, LeavingTheBandClearsTheHighlight)
{
    EditingScreen editing;
    editing.setText("x|");
    HeldKey open(editing, "(");
    const QList<kit::Button*>& items = editing.editor()->longItems();
    const int h = open.key->height();
    // The key stands 2 points down in the bar: bar y = key y + 2.
    open.moveTo({open.at.x(), -h - 3});
    EXPECT_EQ(highlighted(items), "") << "more than one key height above the bar";
    open.moveTo({open.at.x(), 15});
    open.slide(1);
    EXPECT_EQ(highlighted(items), "{") << "back in the band, a move highlights the last button";
    // In the bar's coordinates this is 2h + 2, just past the lower limit.
    open.moveTo({open.at.x(), 2 * h});
    EXPECT_EQ(highlighted(items), "") << "more than two key heights below the bar's top";
    // With nothing highlighted, lifting closes the popup and types nothing, which gives the user a
    // way to cancel.
    open.lift();
    EXPECT_EQ(editing.caretText(), "x|");
    EXPECT_FALSE(editing.editor()->longView()->isVisible());
}

TEST(KeyBar, DraggingAKeyMovesTheCaretEvery25Points)
{
    EditingScreen editing;
    editing.setText("abc|def");
    kit::Button* key = editing.key("_");
    QPoint at(key->width() / 2, 15);
    pressOn(key, at);
    for (int dx : {12, 20, 40, 52, 80, 60, 10, -30})
        moveOn(key, at + QPoint(dx, 0));
    liftOn(key, at + QPoint(-30, 0));
    // Began at 12; right at 38 and 63; 80 stays; left at 12 and -13.
    EXPECT_EQ(editing.caretText(), "abc|def");
    EXPECT_EQ(kit::playedSystemSounds(), (QList<kit::SystemSoundID>{1155, 1155, 1155, 1155}));
    EXPECT_EQ(editing.text(), "abcdef") << "a drag types nothing";
    pressOn(key, at);
    // The drag begins at 10 and each further move adds 26 points, just over 25. That makes three
    // steps, from "abc|def" to the end.
    for (int dx : {10, 36, 62, 88})
        moveOn(key, at + QPoint(dx, 0));
    liftOn(key, at + QPoint(88, 0));
    EXPECT_EQ(editing.caretText(), "abcdef|");
}

TEST(KeyBar, ColoursFollowTheKeyboardAppearance)
{
    for (size_t index : {size_t(0), size_t(1)}) {
        ThemeUtil::setTheme(*Themes()[index].value);
        EditingScreen editing;
        const bool dark = index == 1;
        QWidget* bar = editing.keyBar()->view();
        EXPECT_EQ(bar->palette().color(QPalette::Window),
                  (dark ? ThemeUtil::keyColor2() : ThemeUtil::keyColor1()).toQColor());
        const QImage keys = bar->grab().toImage();
        kit::Button* key = editing.key("_");
        EXPECT_FALSE(keys.isNull());
        HeldKey held(editing, "_");
        // Read while the key is still held and the popup is open. The cast is not checked, so the
        // popup has to be a RoundedView.
        EXPECT_EQ(static_cast<kit::RoundedView*>(editing.editor()->longView())->backgroundColor(),
                  dark ? ThemeUtil::keyColor2() : ThemeUtil::keyColor1());
        held.lift();
        (void)key;
    }
    kit::UserDefaults::standard().removeObject("theme");
}
