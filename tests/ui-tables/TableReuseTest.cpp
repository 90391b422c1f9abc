/*
 * Checks which cells a table asks for, when it asks, and where it puts rows. The tests compare the
 * fixture's counts of requested and constructed cells to tell reuse from fresh construction, and
 * work out expected offsets and heights from the row, header and footer sizes. Some set up the
 * table before its window exists, to pin down what must wait until it is on screen and what must
 * be remembered until then.
 */
#include <QScrollBar>
#include "TableFixture.h"
#include "TestWait.h"

using namespace kit;

TEST(TableReuse, ALongTableMakesCellsOnlyForTheRowsInView)
{
    auto* screen = new ListScreen({numberedRows(5000)});
    ShownScreen shown(screen);
    TableView* table = screen->tableView();
    // The 2 allows for a partly visible row at each end. A viewport 600 high holds 13 whole rows
    // of 44, giving a limit of 15.
    const int rowsInView = table->viewport()->height() / screen->rowHeight + 2;

    ASSERT_EVENTUALLY(!table->visibleCells().isEmpty());
    EXPECT_LE(screen->cellRequests.size(), rowsInView);
    EXPECT_EQ(table->contentHeight(), 5000 * 44);

    // Scroll through the whole table a screen at a time: cells are handed back and reused.
    for (int offset = 0; offset < table->contentHeight(); offset += table->viewport()->height() / 2)
        table->setContentOffset(offset);
    // Steps of half a viewport keep some rows on screen each time, so cells leaving at the top can
    // serve rows arriving below. One spare beyond the limit is allowed.
    EXPECT_LE(screen->cellsMade, rowsInView + 1);
    EXPECT_GT(screen->cellRequests.size(), 4000); // every row was shown on the way

    // What the last rows show is their own text, whatever cell they got.
    const QList<IndexPath> visible = table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.isEmpty());
    // With a viewport 600 high, the loop ends at offset 219900 although the furthest useful one is
    // 219400, so this also relies on the table stopping at its end.
    EXPECT_EQ(visible.last().row, 4999);
    for (const IndexPath& row : visible)
        EXPECT_EQ(table->cellForRow(row)->textLabel()->text(), QStringLiteral("Row %1").arg(row.row));
}

TEST(TableReuse, CellsWithoutAnIdentifierAreMadeAnewAndLetGo)
{
    auto* screen = new ListScreen({numberedRows(200)});
    // With an empty identifier the table has no name to file a cell under, so each request must
    // lead to a new cell.
    screen->reuseIdentifier.clear();
    ShownScreen shown(screen);
    TableView* table = screen->tableView();
    ASSERT_EVENTUALLY(!table->visibleCells().isEmpty());
    // A QPointer turns null when its object is destroyed, which lets the test see the cell go
    // without touching freed memory.
    QPointer<TableViewCell> first = table->cellForRow({0, 0});
    table->setContentOffset(100 * 44);
    // Waiting, rather than checking at once, allows the deletion to happen later in the event
    // loop.
    ASSERT_EVENTUALLY(first.isNull());
    EXPECT_EQ(screen->cellsMade, screen->cellRequests.size());
}

TEST(TableReuse, ReloadAsksAgainAndShowsTheNewRows)
{
    auto* screen = new ListScreen(QList<QStringList>{QStringList{"a", "b"}});
    ShownScreen shown(screen);
    TableView* table = screen->tableView();
    ASSERT_EVENTUALLY_EQ(table->visibleCells().size(), 2);
    const int made = screen->cellsMade;

    screen->sections = {{"x", "y", "z"}, {"w"}};
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRows(0), 3);
    // There is no wait after the reload, so a table on screen must have its new cells in place
    // when reloadData() returns.
    ASSERT_EQ(table->visibleCells().size(), 4);
    EXPECT_EQ(table->cellForRow({1, 0})->textLabel()->text(), "w");
    EXPECT_EQ(screen->cellsMade, made + 2); // the two cells on screen were used again
}

TEST(TableReuse, RowsAndSectionsArePlacedByTheDelegatesHeights)
{
    class Grouped : public ListScreen {
    public:
        Grouped() : ListScreen({{"a", "b"}, {"c"}}, TableView::Style::Grouped) {}
        int heightForHeader(TableView*, int) override { return 8; }
        // Only the first section has a footer, so a footer counted for both would show in the
        // total height.
        int heightForFooter(TableView*, int section) override { return section == 0 ? 5 : 0; }
        int heightForRow(TableView*, const IndexPath& row) override { return row.row == 0 ? 118 : 60; }
    };
    auto* screen = new Grouped;
    ShownScreen shown(screen);
    TableView* table = screen->tableView();
    ASSERT_EVENTUALLY_EQ(table->visibleCells().size(), 3);
    EXPECT_EQ(table->rectForRow({0, 0}), QRect(0, 8, table->viewport()->width(), 118));
    EXPECT_EQ(table->rectForRow({0, 1}).top(), 8 + 118);
    // Everything above the second section adds up: header 8, rows 118 and 60, footer 5, then its
    // own header 8, so its row starts at 199.
    EXPECT_EQ(table->rectForRow({1, 0}).top(), 8 + 118 + 60 + 5 + 8);
    EXPECT_EQ(table->cellForRow({0, 0})->frame(), table->rectForRow({0, 0}));
    EXPECT_EQ(table->contentHeight(), 8 + 118 + 60 + 5 + 8 + 118);
}

TEST(TableReuse, ScrollingARowToTheMiddle)
{
    auto* screen = new ListScreen({numberedRows(30)});
    screen->rowHeight = 48;
    ShownScreen shown(screen, {400, 300});
    TableView* table = screen->tableView();
    ASSERT_EVENTUALLY(!table->visibleCells().isEmpty());
    const int middle = table->viewport()->height() / 2;

    struct Case {
        int row;
        int expectedOffset;
    };
    const int maxOffset = 30 * 48 - table->viewport()->height();
    // For a viewport 300 high the middle is 150. Row 20 gives 960 + 24 - 150 = 834. Row 0 would
    // give -126 and is held at 0; row 29 would give 1266 and is held at 1440 - 300 = 1140.
    const Case cases[] = {
        {20, 20 * 48 + 24 - middle}, // in the middle
        {0, 0},                      // the top cannot come lower than the first row
        {29, maxOffset},             // nor the bottom higher than the last
    };
    for (const Case& c : cases) {
        table->scrollToRow({0, c.row}, TableView::ScrollPosition::Middle, false);
        EXPECT_EQ(table->contentOffset(), c.expectedOffset) << "row " << c.row;
        EXPECT_NE(table->cellForRow({0, c.row}), nullptr) << "row " << c.row;
    }
}

TEST(TableReuse, AScrollMadeBeforeTheTableIsSizedHoldsOnceItIs)
{
    auto* screen = new ListScreen({numberedRows(30)});
    screen->rowHeight = 48;
    TableView* table = screen->tableView();
    table->reloadData();
    // The final viewport height is not known yet, so an offset worked out now would be wrong
    // later. The table has to keep the request itself and apply it once it is sized.
    table->scrollToRow({0, 20}, TableView::ScrollPosition::Middle, false);
    ShownScreen shown(screen, {400, 300});
    ASSERT_EVENTUALLY(table->cellForRow({0, 20}) != nullptr);
    // The row's middle, 24 below its top, must lie on the viewport's middle: with a height of 300,
    // 960 + 24 - 834 = 150.
    EXPECT_EQ(table->rectForRow({0, 20}).top() + 24 - table->contentOffset(), table->viewport()->height() / 2);
}

TEST(TableReuse, NoCellIsAskedForBeforeTheTableIsOnScreen)
{
    auto* screen = new ListScreen({numberedRows(10)});
    TableView* table = screen->tableView();
    // These three calls all affect the layout, yet none may ask for a cell while the table is off
    // screen.
    table->setRowHeight(30);
    table->setTableFooterView(new QWidget);
    table->reloadData();
    EXPECT_TRUE(screen->cellRequests.isEmpty());
    // No reload follows, so the table must count its rows again when it appears. Holding on to the
    // old count of ten would make it ask for rows that sections no longer has.
    screen->sections = {numberedRows(3)}; // the screen fills its rows after loading its view
    ShownScreen shown(screen);
    ASSERT_EVENTUALLY_EQ(table->visibleCells().size(), 3);
    EXPECT_EQ(screen->cellRequests.size(), 3);
}

TEST(TableReuse, AnEmptyFooterAddsNoHeightAndAFittingTableDoesNotScroll)
{
    auto* screen = new ListScreen({numberedRows(6)});
    TableView* table = screen->tableView();
    table->setRowHeight(44);
    table->setTableFooterView(new QWidget); // never sized: zero high
    auto* header = new QWidget;
    header->resize(10, 30);                 // sized: its height counts
    table->setTableHeaderView(header);
    ShownScreen shown(screen, {400, 600});
    ASSERT_EVENTUALLY_EQ(table->visibleCells().size(), 6);
    // That makes 294, well under the window's 600, so the scroll bar must have no range at all.
    EXPECT_EQ(table->contentHeight(), 30 + 6 * 44);
    EXPECT_EQ(table->verticalScrollBar()->maximum(), 0);
}
