/*
 * Sends mouse, wheel and context-menu events to a table in a real window and checks how selection,
 * scrolling and row actions respond. Each test first waits until a row it needs has a cell, then
 * acts and checks the table's state, in most tests together with the screen's log. Tests of row
 * actions take their rows from FileRows, whose handlers record which action ran on which row.
 */
#include <QPushButton>
#include <QWheelEvent>
#include "Platform/UI/TableViewRowActionsView.h"
#include "TableFixture.h"
#include "TestWait.h"

using namespace kit;

namespace {

TableViewRowActionsView* actionsStrip(TableView* table)
{
    // Null until the table has created a strip, so callers show a row's actions first.
    return table->viewport()->findChild<TableViewRowActionsView*>();
}

// A list whose rows offer delete (red) and rename (orange), as a file browser's do.
struct FileRows {
    // FileRows has no destructor that frees this screen. The test that never puts it in a window
    // deletes it itself.
    ListScreen* screen = new ListScreen({numberedRows(40)});
    QStringList handled;

    FileRows()
    {
        // The closures hold this pointer, so a FileRows must stay where it was built and outlive
        // any table that can still call them. A copy would carry closures that write into the
        // first object's list.
        screen->actions = [this](const IndexPath&) {
            TableViewRowAction remove(TableViewRowAction::Style::Normal, "Delete",
                                      [this](const TableViewRowAction& action, const IndexPath& row) {
                                          handled.append(action.title() + " " + QString::number(row.row));
                                      });
            // The swipe test reads this colour back from a rendered pixel as (255, 0, 0), so the
            // two must change together.
            remove.setBackgroundColor(Color::srgb(1, 0, 0));
            TableViewRowAction rename(TableViewRowAction::Style::Default, "Rename",
                                      [this](const TableViewRowAction& action, const IndexPath& row) {
                                          handled.append(action.title() + " " + QString::number(row.row));
                                      });
            rename.setBackgroundColor(Color::srgb(1, 0.5, 0));
            return QList<TableViewRowAction>{remove, rename};
        };
    }
};

} // namespace

TEST(TableInteraction, ATapSelectsTheRowAndTellsTheDelegate)
{
    auto* screen = new ListScreen({numberedRows(10)});
    ShownScreen shown(screen);
    TableView* table = screen->tableView();
    ASSERT_EVENTUALLY(table->cellForRow({0, 3}) != nullptr);

    tapAt(table, centreOfRow(table, {0, 3}));
    EXPECT_EQ(screen->log, QStringList{"select 0.3"});
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    EXPECT_TRUE(table->cellForRow({0, 3})->isSelected());

    tapAt(table, centreOfRow(table, {0, 5}));
    // The old row is reported as deselected before the new one is reported as selected; the
    // comparison fails if the order is swapped.
    EXPECT_EQ(screen->log, (QStringList{"select 0.3", "deselect 0.3", "select 0.5"}));
    EXPECT_FALSE(table->cellForRow({0, 3})->isSelected());
    EXPECT_TRUE(table->cellForRow({0, 5})->isSelected());

    // Deselecting from code tells nobody; a tap below the last row selects nothing.
    table->deselectRow({0, 5}, true);
    EXPECT_FALSE(table->cellForRow({0, 5})->isSelected());
    // Ten rows of 44 end at 440 in a window 600 high, so a point 5 above the bottom edge has no
    // row under it.
    tapAt(table, {100, table->viewport()->height() - 5});
    // Still three entries: neither the deselection from code nor the tap on empty space was
    // reported.
    EXPECT_EQ(screen->log.size(), 3);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

TEST(TableInteraction, ADragScrollsInsteadOfSelecting)
{
    auto* screen = new ListScreen({numberedRows(100)});
    ShownScreen shown(screen);
    TableView* table = screen->tableView();
    ASSERT_EVENTUALLY(table->cellForRow({0, 3}) != nullptr);
    auto [target, point] = targetAt(table, centreOfRow(table, {0, 6}));
    // Kept in screen coordinates, because the target widget scrolls away under the pointer and its
    // local coordinates shift with it.
    const QPoint start = target->mapToGlobal(point);
    // The row under the pointer moves with the content; the pointer itself moves on the screen.
    QTest::mousePress(target, Qt::LeftButton, {}, point);
    // Each step maps the screen point afresh, as the previous step has already moved the target.
    // Five steps of 40 make a drag of 200, and the offset checked below must match it exactly,
    // with nothing lost to a drag threshold.
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(target, target->mapFromGlobal(start - QPoint(0, 40 * step)));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFromGlobal(start - QPoint(0, 200)));
    EXPECT_EQ(table->contentOffset(), 200);
    EXPECT_TRUE(screen->log.isEmpty());

    // The mouse wheel scrolls on from there (Qt hands a wheel turn over a row on to the viewport).
    const QPointF at = centreOfRow(table, {0, 8});
    // An angle delta of -120 is one notch of an ordinary wheel turned towards the user, which
    // scrolls down. The test asks only for more than 200, so the distance per notch is left open.
    QWheelEvent wheel(at, table->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(table->viewport(), &wheel);
    EXPECT_GT(table->contentOffset(), 200);
    EXPECT_TRUE(screen->log.isEmpty());
}

TEST(TableInteraction, ASwipeShowsTheRowActionsAndAChoiceRunsItsHandler)
{
    FileRows rows;
    ShownScreen shown(rows.screen);
    TableView* table = rows.screen->tableView();
    ASSERT_EVENTUALLY(table->cellForRow({0, 2}) != nullptr);

    swipeRow(table, {0, 2}, -80);
    EXPECT_EQ(table->rowShowingActions(), (IndexPath{0, 2}));
    EXPECT_TRUE(rows.screen->log.isEmpty()) << "a swipe selects nothing";
    TableViewRowActionsView* strip = actionsStrip(table);
    ASSERT_NE(strip, nullptr);
    // The strip may exist while hidden, so finding it is not enough.
    ASSERT_TRUE(strip->isVisible());
    const QList<QPushButton*> buttons = strip->buttons();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), "Delete");
    EXPECT_EQ(buttons[1]->text(), "Rename");
    // The first action stands at the trailing edge of the row, the second beside it.
    const QRect row = table->rectForRow({0, 2}).translated(0, -table->contentOffset());
    EXPECT_EQ(strip->geometry().right(), row.right());
    EXPECT_EQ(strip->geometry().top(), row.top());
    EXPECT_GT(buttons[0]->x(), buttons[1]->x());
    // The sample is taken a third of the button's height below its centre, to miss the title drawn
    // in the middle. For a button 44 high that is 14 below the centre.
    EXPECT_EQ(strip->grab().toImage().pixelColor(buttons[0]->geometry().center() + QPoint(0, buttons[0]->height() / 3)),
              QColor(255, 0, 0));

    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(rows.handled, QStringList{"Delete 2"});
    // The same strip object is checked after the click: choosing an action hides it and also
    // clears the row that the table reports.
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(table->rowShowingActions(), std::nullopt);
}

TEST(TableInteraction, ARightClickShowsTheActionsAndATapBesideThemClosesThem)
{
    FileRows rows;
    ShownScreen shown(rows.screen);
    TableView* table = rows.screen->tableView();
    ASSERT_EVENTUALLY(table->cellForRow({0, 4}) != nullptr);

    rightClickRow(table, {0, 4});
    EXPECT_EQ(table->rowShowingActions(), (IndexPath{0, 4}));
    QTest::mouseClick(actionsStrip(table)->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(rows.handled, QStringList{"Rename 4"});

    rightClickRow(table, {0, 1});
    EXPECT_EQ(table->rowShowingActions(), (IndexPath{0, 1}));
    // The strip covers the trailing end of row 1, while this point lies 150 left of the centre of
    // row 6. The tap would normally select row 6, but here it is used up by closing the actions.
    tapAt(table, centreOfRow(table, {0, 6}) - QPoint(150, 0));
    EXPECT_EQ(table->rowShowingActions(), std::nullopt);
    EXPECT_TRUE(rows.screen->log.isEmpty()) << "the tap that closes the actions selects nothing";
    // Only the earlier Rename is recorded, so closing the strip ran no handler.
    EXPECT_EQ(rows.handled.size(), 1);
}

TEST(TableInteraction, RowsWithoutActionsOrNotEditableShowNothing)
{
    auto* plain = new ListScreen({numberedRows(5)});
    ShownScreen shown(plain);
    ASSERT_EVENTUALLY(plain->tableView()->cellForRow({0, 1}) != nullptr);
    // This screen has no actions function, so the table gets an empty list for the row and has
    // nothing to show.
    swipeRow(plain->tableView(), {0, 1}, -80);
    EXPECT_EQ(plain->tableView()->rowShowingActions(), std::nullopt);

    class Locked : public ListScreen {
    public:
        using ListScreen::ListScreen;
        // Row 0 is locked and the others are editable, so one table shows both outcomes with the
        // same actions.
        bool canEditRow(TableView*, const IndexPath& row) override { return row.row != 0; }
    };
    FileRows rows;
    auto* locked = new Locked({numberedRows(5)});
    // The copied function still points into rows. Declaring rows before the window that shows
    // locked makes it outlive that window, since locals are destroyed in reverse order.
    locked->actions = rows.screen->actions;
    ShownScreen other(locked);
    ASSERT_EVENTUALLY(locked->tableView()->cellForRow({0, 0}) != nullptr);
    rightClickRow(locked->tableView(), {0, 0});
    EXPECT_EQ(locked->tableView()->rowShowingActions(), std::nullopt);
    rightClickRow(locked->tableView(), {0, 1});
    EXPECT_EQ(locked->tableView()->rowShowingActions(), (IndexPath{0, 1}));
    // This screen only lent its actions and was never given to a window, so the test frees it.
    delete rows.screen;
}

TEST(TableInteraction, AppearingAgainClearsTheSelection)
{
    auto* screen = new ListScreen({numberedRows(5)});
    ShownScreen shown(screen);
    TableView* table = screen->tableView();
    ASSERT_EVENTUALLY(table->cellForRow({0, 1}) != nullptr);
    table->selectRow(IndexPath{0, 1}, false, TableView::ScrollPosition::None);
    EXPECT_TRUE(table->cellForRow({0, 1})->isSelected());
    // The first pair of calls takes the screen off, the second brings it back. No window is
    // hidden, so the clearing must hang on these calls alone.
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    // Neither the selection made from code nor its clearing is reported to the delegate.
    EXPECT_TRUE(screen->log.isEmpty());
}
