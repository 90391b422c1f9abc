/*
 * Geometry and pixel tests of two table cells that draw themselves as cards inside their rows.
 * CardList fills a blue table from a cell factory, and the first test compares cell frames and a
 * grabbed image of the viewport with the inset and radius expected of each kind. The other tests
 * use cells without a table: they write frames, read the widget mask after a drawing and lay out
 * the labels. Frames must be settled before a grab, since the mask follows drawing and not
 * resizing.
 */
#include <QPainter>
#include <functional>
#include "Extensions/FirstCustomTableCell.h"
#include "Extensions/ThemeCustomTableCell.h"
#include "TableFixture.h"

using namespace kit;

namespace {

// Pixels are compared exactly, so this has to stay equal to the background that CardList gives its
// table.
const QColor tableColour(0, 0, 255);
const QColor cardColour(255, 255, 255);

// A child widget paints over its cell, so its red would show in the corner if only the cell's own
// background were rounded.
class RedSquare : public QWidget {
public:
    using QWidget::QWidget;
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// Rows of height 118 made of one kind of card, on a blue table; the first row's content view has a red
// square in its top-left corner.
class CardList : public ListScreen {
public:
    // Has to return a new cell on each call, because cellForRow hands the result to the table and
    // may add a child to it.
    std::function<TableViewCell*()> make;
    explicit CardList(std::function<TableViewCell*()> make)
        : ListScreen(QList<QStringList>{QStringList{"a", "b", "c"}}), make(std::move(make))
    {
        rowHeight = 118;
    }
    void viewDidLoad() override
    {
        ListScreen::viewDidLoad();
        tableView()->setBackgroundColor(Color::srgb(0, 0, 1));
    }
    TableViewCell* cellForRow(TableView*, const IndexPath& row) override
    {
        TableViewCell* cell = make();
        // Only row 0 gets the square, so row 1 shows the plain card at the same points.
        if (row.row == 0) {
            auto* square = new RedSquare(cell->contentView());
            square->setGeometry(0, 0, 20, 20);
        }
        return cell;
    }
};

} // namespace

TEST(CardCells, RowsShowAsInsetCardsWithTheirOwnCorners)
{
    // `side` is the inset at the left and right; the flags say which corners are rounded with
    // `radius`.
    struct Case {
        const char* name;
        std::function<TableViewCell*()> make;
        int side;
        int radius;
        bool topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {"book", [] { return new FirstCustomTableCell(TableViewCell::Style::Subtitle, "book"); }, 12, 30,
         true, false, false, true},
        {"theme", [] { return new ThemeCustomTableCell(TableViewCell::Style::Default, "theme"); }, 15, 12,
         true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = new CardList(c.make);
        ShownScreen shown(screen, {375, 600});
        TableView* table = screen->tableView();
        // Three rows take 354 of the 600 points, so they fit on screen without scrolling.
        ASSERT_TRUE(QTest::qWaitFor([&] { return table->visibleCells().size() == 3; }));
        // The sums below start from 375; a narrower viewport would move the right edges.
        ASSERT_EQ(table->viewport()->width(), 375);
        QCoreApplication::processEvents();

        // For the book card in row 1 this gives x 12, y 118 + 5 = 123, width 351 and height 108.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(table->cellForRow({0, row})->frame(), QRect(c.side, 118 * row + 5, 375 - 2 * c.side, 108));

        const QImage image = table->viewport()->grab().toImage();
        // Takes x in the viewport but y within the row; this holds while the table is not scrolled
        // and the image has one pixel per point.
        auto colourAt = [&](int row, int x, int y) { return image.pixelColor(x, 118 * row + y); };
        for (int row = 0; row < 2; ++row) {
            // Between the cards and beside them, the table.
            EXPECT_EQ(colourAt(row, 187, 2), tableColour);
            // The card ends at 5 + 108 = 113, so 115 lies in the gap below it.
            EXPECT_EQ(colourAt(row, 187, 115), tableColour);
            EXPECT_EQ(colourAt(row, c.side - 2, 59), tableColour);
            EXPECT_EQ(colourAt(row, 375 - c.side + 1, 59), tableColour);
            EXPECT_EQ(colourAt(row, 187, 59), cardColour);
            // Two points in from a corner of the card: table where rounded, card where square. The
            // first row's red square in the top-left corner is cut away with the rest.
            const int left = c.side + 2, right = 375 - c.side - 3, top = 5 + 2, bottom = 5 + 108 - 3;
            // With radius 12 the curve's centre is 12 in from both edges, so a point 2 in is about
            // 14.1 away from it, outside the curve.
            EXPECT_EQ(colourAt(row, left, top), c.topLeft ? tableColour : (row == 0 ? QColor(Qt::red) : cardColour));
            EXPECT_EQ(colourAt(row, right, top), c.topRight ? tableColour : cardColour);
            EXPECT_EQ(colourAt(row, left, bottom), c.bottomLeft ? tableColour : cardColour);
            EXPECT_EQ(colourAt(row, right, bottom), c.bottomRight ? tableColour : cardColour);
            // Inside the curve, just short of the radius along the diagonal, the card again.
            const int in = int(c.radius * (1 - 0.6 / 1.414)); // 0.6 r from the curve's centre
            // `in` is 17 for the book and 6 for the theme, both within the 20-point square, so row
            // 0 is red here.
            EXPECT_EQ(colourAt(row, c.side + in, 5 + in), row == 0 && in < 20 ? QColor(Qt::red) : cardColour);
        }
    }
}

// setFrame takes its argument as the whole row and insets it, so writing a cell's own frame back
// shrinks it again: the book goes from 375 to 351 to 327 wide.
TEST(CardCells, EveryWriteOfTheFrameInsetsAgain)
{
    FirstCustomTableCell book;
    book.setFrame({0, 0, 375, 118});
    EXPECT_EQ(book.frame(), QRect(12, 5, 351, 108));
    book.setFrame(book.frame());
    EXPECT_EQ(book.frame(), QRect(24, 10, 327, 98));

    ThemeCustomTableCell theme;
    theme.setFrame({0, 236, 375, 200});
    EXPECT_EQ(theme.frame(), QRect(15, 241, 345, 190));
    theme.setFrame(theme.frame());
    EXPECT_EQ(theme.frame(), QRect(30, 246, 315, 180));
}

TEST(CardCells, TheMaskFollowsTheBoundsOfTheLastDrawing)
{
    ThemeCustomTableCell cell;
    cell.setFrame({0, 0, 375, 118});
    cell.grab(); // draws it
    EXPECT_FALSE(cell.mask().contains(QPoint(1, 1)));
    EXPECT_TRUE(cell.mask().contains(QPoint(200, 1)));
    // The card is 345 by 108, so this point is about 8 from the corner's centre at (333, 96),
    // inside the radius of 12.
    EXPECT_TRUE(cell.mask().contains(QPoint(340, 100)));

    // The inset leaves 185 by 58, so x = 190 is inside the old outline and outside the new one.
    cell.setFrame({0, 0, 215, 68}); // smaller; the old outline stays until the next drawing
    EXPECT_TRUE(cell.mask().contains(QPoint(190, 30)));
    cell.grab(); // draws it
    EXPECT_FALSE(cell.mask().contains(QPoint(190, 30)));
    EXPECT_FALSE(cell.mask().contains(QPoint(183, 56)));
    EXPECT_TRUE(cell.mask().contains(QPoint(170, 10)));
}

TEST(CardCells, ABookDescriptionShowsOnlyWhatFitsItsLabel)
{
    FirstCustomTableCell cell(TableViewCell::Style::Subtitle, "book");
    cell.textLabel()->setText("Python basics");
    cell.detailTextLabel()->setWordWrap(true);
    cell.detailTextLabel()->setText(QString("A long description of the book. ").repeated(20));
    cell.setFrame({0, 0, 375, 118});
    cell.show();
    cell.layoutIfNeeded();
    const QRect detail = cell.detailTextLabel()->geometry();
    // The label keeps this height however long the text is; the last check on it proves that the
    // text needs more.
    EXPECT_EQ(detail.height(), 36);
    EXPECT_GT(detail.width(), 200);
    EXPECT_GE(detail.top(), cell.textLabel()->geometry().bottom());
    EXPECT_GT(cell.detailTextLabel()->heightForWidth(detail.width()), 36) << "the text is longer than the label";

    // The theme chooser's cell leaves its labels where the platform puts them.
    ThemeCustomTableCell theme(TableViewCell::Style::Subtitle, "theme");
    TableViewCell plain(TableViewCell::Style::Subtitle, "plain");
    // The cast gives both list elements one type, which the braced list needs.
    for (TableViewCell* c : {static_cast<TableViewCell*>(&theme), &plain}) {
        c->detailTextLabel()->setText("one line");
        // resize avoids the inset of setFrame, so both cells are laid out at the same size.
        c->resize(345, 108);
        c->layoutIfNeeded();
    }
    EXPECT_EQ(theme.detailTextLabel()->geometry(), plain.detailTextLabel()->geometry());
}
