/*
 * Checks table cells by their observable results: label geometry, child visibility and the pixels
 * they paint. The first three tests drive a bare cell, setting its frame or size by hand, and call
 * layoutIfNeeded() before reading geometry. The others put a ListScreen in a ShownScreen and reach
 * cells through its table, waiting until the rows exist before touching them. Those screens
 * override cellForRow to supply or adjust the cells under test.
 */
#include <QPushButton>
#include "Platform/UI/Image.h"
#include "Platform/Foundation/Bundle.h"
#include "TableFixture.h"
#include "TestWait.h"

using namespace kit;

namespace {

// The accessory mark or view: the cell's child that is neither its content view nor hidden.
QWidget* accessoryShown(TableViewCell* cell)
{
    // Only direct children are searched, so labels inside the content view can't be mistaken for
    // an accessory. isVisible() also needs the parent shown, so callers show the cell first;
    // otherwise the result is null whatever was set.
    for (QWidget* child : cell->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != cell->contentView() && child->isVisible())
            return child;
    return nullptr;
}

} // namespace

TEST(TableCellStyles, EachStyleShowsItsLabels)
{
    struct Case {
        TableViewCell::Style style;
        bool hasDetail;
        bool detailBelowText;
        bool detailRightOfText;
    };
    const Case cases[] = {
        {TableViewCell::Style::Default, false, false, false},
        {TableViewCell::Style::Subtitle, true, true, false},
        {TableViewCell::Style::Value1, true, false, true},
    };
    // Default has no detail label, so its two position flags go unused: the loop moves on before
    // reading that label's geometry.
    for (const Case& c : cases) {
        TableViewCell cell(c.style, "id");
        cell.textLabel()->setText("Title");
        if (cell.detailTextLabel())
            cell.detailTextLabel()->setText("detail");
        cell.setFrame({0, 0, 375, 66});
        cell.show();
        cell.layoutIfNeeded();
        // A scoped enum doesn't stream, so failures print its integer value to tell which case
        // broke.
        const int style = int(c.style);
        EXPECT_EQ(cell.reuseIdentifier(), "id");
        EXPECT_TRUE(cell.textLabel()->isVisible()) << style;
        EXPECT_EQ(cell.detailTextLabel() != nullptr, c.hasDetail) << style;
        if (!c.hasDetail)
            continue;
        const QRect text = cell.textLabel()->geometry();
        const QRect detail = cell.detailTextLabel()->geometry();
        EXPECT_FALSE(detail.isEmpty()) << style;
        // QRect::bottom() is the last row inside the rectangle: a text label at top 10 with height
        // 20 ends at 29, and a detail starting at 29 still counts as below.
        EXPECT_EQ(detail.top() >= text.bottom(), c.detailBelowText) << style;
        EXPECT_EQ(detail.left() > text.right(), c.detailRightOfText) << style;
        if (c.detailRightOfText)
            EXPECT_GE(detail.right(), 375 - 16) << "a value-1 detail stands at the trailing edge";
    }
}

TEST(TableCellStyles, ImageAndAccessories)
{
    Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    TableViewCell cell(TableViewCell::Style::Subtitle, "id");
    cell.setFrame({0, 0, 375, 66});
    cell.show();
    cell.layoutIfNeeded();
    EXPECT_FALSE(cell.imageView()->isVisible()) << "no image, no room kept for one";
    // Taken before an image is set, as the baseline that shows the text moves right to make room.
    const int bareTextLeft = cell.textLabel()->x();

    // The pixels are left uninitialised, since only visibility and geometry are checked.
    cell.imageView()->setImage(Image::fromImage(QImage(24, 24, QImage::Format_ARGB32)));
    cell.layoutIfNeeded();
    EXPECT_TRUE(cell.imageView()->isVisible());
    EXPECT_GT(cell.textLabel()->x(), cell.imageView()->geometry().right());
    EXPECT_GT(cell.textLabel()->x(), bareTextLeft);

    EXPECT_EQ(accessoryShown(&cell), nullptr);
    for (auto type : {TableViewCell::AccessoryType::DisclosureIndicator, TableViewCell::AccessoryType::Checkmark}) {
        cell.setAccessoryType(type);
        cell.layoutIfNeeded();
        QWidget* mark = accessoryShown(&cell);
        ASSERT_NE(mark, nullptr);
        // The mark is a direct child of the cell, so its geometry is in cell coordinates: its last
        // column must be 359 or more of 0 to 374.
        EXPECT_GE(mark->geometry().right(), 375 - 16);
        EXPECT_LE(cell.contentView()->geometry().right(), mark->x());
    }

    // An accessory view takes the place of the mark; a cell that takes it from another gets it.
    auto* button = new QPushButton("on");
    cell.setAccessoryView(button);
    cell.layoutIfNeeded();
    EXPECT_EQ(accessoryShown(&cell), button);
    // This cell is never shown, so the handover is checked through accessoryView() on both cells,
    // not through visibility.
    TableViewCell other;
    other.setAccessoryView(button);
    EXPECT_EQ(other.accessoryView(), button);
    EXPECT_EQ(cell.accessoryView(), nullptr);
}

TEST(TableCellStyles, SelectionShowsUnlessTheStyleIsNone)
{
    TableViewCell cell;
    cell.resize(200, 44);
    cell.setBackgroundColor(Color::srgb(1, 0, 0));
    // Each call renders the cell afresh, and grab() works without showing it. No text is set, so
    // the sampled point shows the background.
    auto colourShown = [&] { return cell.grab().toImage().pixelColor(100, 20); };
    EXPECT_EQ(colourShown(), QColor(255, 0, 0));
    cell.setSelected(true);
    EXPECT_NE(colourShown(), QColor(255, 0, 0));
    // Changed while the cell is still selected, to prove that None alters only the painting and
    // leaves isSelected() true.
    cell.setSelectionStyle(TableViewCell::SelectionStyle::None);
    EXPECT_EQ(colourShown(), QColor(255, 0, 0));
    EXPECT_TRUE(cell.isSelected());
}

TEST(TableCellStyles, ASubclassPlacesItselfInsideTheRowItIsGiven)
{
    // As a card-style cell does: it insets the frame the table gives it.
    class Card : public TableViewCell {
    public:
        using TableViewCell::TableViewCell;
        void setFrame(const QRect& frame) override { TableViewCell::setFrame(frame.adjusted(12, 5, -12, -5)); }
    };
    class Cards : public ListScreen {
    public:
        Cards() : ListScreen(QList<QStringList>{QStringList{"a", "b"}}) { rowHeight = 118; }
        TableViewCell* cellForRow(TableView*, const IndexPath&) override { return new Card; }
    };
    auto* screen = new Cards;
    ShownScreen shown(screen, {375, 600});
    TableView* table = screen->tableView();
    ASSERT_EVENTUALLY_EQ(table->visibleCells().size(), 2);
    const int width = table->viewport()->width();
    // Row 1 starts at 118, so the inset puts the top at 123; the height is 118 - 10 = 108 and the
    // width loses 12 on each side.
    EXPECT_EQ(table->cellForRow({0, 1})->frame(), QRect(12, 118 + 5, width - 24, 108));
}

TEST(TableCellStyles, LabelsInATableDrawInTheColoursTheyAreGiven)
{
    class Coloured : public ListScreen {
    public:
        Coloured() : ListScreen(QList<QStringList>{QStringList{"orange"}}) { cellStyle = TableViewCell::Style::Value1; }
        TableViewCell* cellForRow(TableView* table, const IndexPath& row) override
        {
            TableViewCell* cell = ListScreen::cellForRow(table, row);
            // Full-block characters give solid areas of ink, so some pixels carry the exact text
            // colour, unblended by antialiasing.
            cell->textLabel()->setText("████");
            cell->textLabel()->setTextColor(Color::srgb(1, 149 / 255.0, 0));
            cell->detailTextLabel()->setText("████");
            return cell;
        }
    };
    auto* screen = new Coloured;
    ShownScreen shown(screen);
    ASSERT_EVENTUALLY(screen->tableView()->cellForRow({0, 0}) != nullptr);
    TableViewCell* cell = screen->tableView()->cellForRow({0, 0});
    const QImage image = cell->grab().toImage();
    auto inkOf = [&](QWidget* label) {
        // Label geometry is relative to the content view, while the image covers the whole cell,
        // hence the shift.
        const QRect area = label->geometry().translated(cell->contentView()->pos());
        // Blending with a light background only lightens ink, so the darkest pixel is the pure
        // text colour: lightness is about 127 for the orange and 144 for the grey, against 255 for
        // white. A label that draws nothing leaves white and fails.
        QColor darkest = Qt::white;
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (image.pixelColor(x, y).lightness() < darkest.lightness())
                    darkest = image.pixelColor(x, y);
        return darkest;
    };
    EXPECT_EQ(inkOf(cell->textLabel()), QColor(255, 149, 0));
    EXPECT_EQ(inkOf(cell->detailTextLabel()), QColor(142, 142, 147)) << "a value-1 detail is grey";
}

TEST(TableCellStyles, AnAccessoryViewKeptByTheScreenOutlivesTheCellsItIsShownIn)
{
    // As a settings screen does: one switch, made once, set on whichever new cell shows its row.
    class WithSwitch : public ListScreen {
    public:
        WithSwitch() : ListScreen({numberedRows(60)}) { reuseIdentifier.clear(); }
        // QPointer turns null if the button is destroyed, which lets the test detect a cell
        // deleting it.
        QPointer<QPushButton> toggle = new QPushButton("on");
        TableViewCell* cellForRow(TableView* table, const IndexPath& row) override
        {
            TableViewCell* cell = ListScreen::cellForRow(table, row);
            if (row.row == 0)
                cell->setAccessoryView(toggle);
            return cell;
        }
    };
    auto* screen = new WithSwitch;
    ShownScreen shown(screen);
    TableView* table = screen->tableView();
    ASSERT_EVENTUALLY(table->cellForRow({0, 0}) != nullptr);
    EXPECT_EQ(table->cellForRow({0, 0})->accessoryView(), screen->toggle.data());

    table->setContentOffset(40 * 44); // the row and its cell go
    // deleteLater() takes effect only when its event is delivered. Flushing those events here
    // makes pending cell deletions happen before the button is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(screen->toggle.isNull());
    EXPECT_FALSE(screen->toggle->isVisible());

    table->setContentOffset(0); // and come back with a new cell
    ASSERT_NE(table->cellForRow({0, 0}), nullptr);
    EXPECT_EQ(table->cellForRow({0, 0})->accessoryView(), screen->toggle.data());
    EXPECT_TRUE(screen->toggle->isVisible());
}

TEST(TableCellStyles, LinesBetweenRowsFollowTheTablesInsetAndColour)
{
    auto* screen = new ListScreen({numberedRows(5)});
    ShownScreen shown(screen);
    TableView* table = screen->tableView();
    ASSERT_EVENTUALLY(table->cellForRow({0, 0}) != nullptr);
    const QColor lineColour(216, 217, 218);
    table->setSeparatorColor(Color::srgb(216 / 255.0, 217 / 255.0, 218 / 255.0));
    table->setSeparatorInset({15, 0, 15, 0});
    const int width = table->viewport()->width();
    // The last pixel row of row 0, where the line is expected. Row and viewport coordinates agree
    // because the table isn't scrolled.
    const int y = table->rectForRow({0, 0}).bottom();
    QImage image = table->viewport()->grab().toImage();
    // With 15 kept free at both ends, x = 20 and width - 20 fall on the line, while 5 and width -
    // 5 fall in the gaps.
    EXPECT_EQ(image.pixelColor(20, y), lineColour);
    EXPECT_EQ(image.pixelColor(width - 20, y), lineColour);
    EXPECT_NE(image.pixelColor(5, y), lineColour);
    EXPECT_NE(image.pixelColor(width - 5, y), lineColour);
    // Five pixels higher the colour must differ, which rules out a row simply filled with it.
    EXPECT_NE(image.pixelColor(20, y - 5), lineColour);

    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The earlier image is a snapshot, so the change of style needs a new grab.
    image = table->viewport()->grab().toImage();
    EXPECT_NE(image.pixelColor(20, y), lineColour);
}
