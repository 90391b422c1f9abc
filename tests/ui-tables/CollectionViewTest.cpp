/*
 * Checks the layout, cell reuse and selection of a horizontal collection view. Strip serves as
 * both data source and delegate: the view asks it for the number of items and for each cell, and
 * reports clicks back to it. The tests change widths and call reloadData, then compare positions,
 * counters and selections with worked values.
 */
#include <QHBoxLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include "Platform/UI/CollectionView.h"

namespace {

// A strip whose item i is a cell asking for widths[i] x 20 (0: asks for nothing).
struct Strip : kit::CollectionViewDataSource, kit::CollectionViewDelegate {
    QWidget window;
    kit::CollectionView* view;
    QList<int> widths;
    QList<int> selected;
    // Counts the cells built by the registered factory; a reused cell does not raise it.
    int cellsMade = 0;

    explicit Strip(QList<int> itemWidths) : widths(std::move(itemWidths))
    {
        kit::CollectionViewFlowLayout layout;
        layout.estimatedItemSize = {100, 32};
        layout.minimumLineSpacing = 5;
        layout.sectionInset = QMarginsF(5, 0, 5, 0);
        view = new kit::CollectionView(layout, &window);
        // Each cell holds a single widget in a layout without margins, so the size fixed on that
        // widget is the size the cell asks for.
        view->registerCell("cell", [this] {
            ++cellsMade;
            auto* cell = new kit::CollectionViewCell;
            auto* box = new QHBoxLayout(cell->contentView());
            box->setContentsMargins(0, 0, 0, 0);
            box->addWidget(new QWidget);
            return cell;
        });
        view->setDataSource(this);
        view->setDelegate(this);
        view->setGeometry(0, 0, 300, 32);
        window.resize(300, 32);
        window.show();
    }
    int collectionViewNumberOfItems(kit::CollectionView*) override { return int(widths.size()); }
    kit::CollectionViewCell* collectionViewCellForItem(kit::CollectionView* v, int item) override
    {
        kit::CollectionViewCell* cell = v->dequeueReusableCell("cell");
        QWidget* inside = cell->contentView()->layout()->itemAt(0)->widget();
        // Set on every call, because a reused cell still has the size of the item it showed
        // before. A width of 0 also gives a height of 0, so the cell asks for nothing.
        inside->setFixedSize(widths[item], widths[item] ? 20 : 0);
        return cell;
    }
    void collectionViewDidSelectItem(kit::CollectionView*, int item) override { selected << item; }
};

} // namespace

TEST(CollectionView, CellsStandInOneRowAtTheirOwnWidthWithInsetsAndSpacing)
{
    Strip strip({40, 0, 200});
    strip.view->reloadData();
    ASSERT_EQ(strip.view->numberOfItems(), 3);
    // Each left edge is the previous edge plus that cell's width plus the spacing of 5: 5, then 5
    // + 40 + 5 = 50, then 50 + 100 + 5 = 155. The right inset closes the content at 155 + 200 + 5
    // = 360.
    EXPECT_EQ(strip.view->cellForItem(0)->geometry(), QRect(5, 0, 40, 20));
    EXPECT_EQ(strip.view->cellForItem(1)->geometry(), QRect(50, 0, 100, 32)) << "the estimate for a cell asking nothing";
    EXPECT_EQ(strip.view->cellForItem(2)->geometry(), QRect(155, 0, 200, 20));
    EXPECT_EQ(strip.view->contentSize().width(), 360);
    EXPECT_EQ(strip.view->focusPolicy(), Qt::NoFocus);
}

TEST(CollectionView, ReloadReusesCellsAndScrollsBackToTheStart)
{
    Strip strip({120, 120, 120});
    strip.view->reloadData();
    // This is the far end: the content is 5 + 3 * 120 + 2 * 5 + 5 = 380 wide and the view shows
    // 300.
    strip.view->horizontalScrollBar()->setValue(80);
    ASSERT_EQ(strip.view->contentOffset(), QPoint(80, 0));
    // Hiding a cell that shows again at once would cost a repaint.
    struct HideCount : QObject {
        int hidden = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The comparison adds 1 for a hide event and 0 for others; returning false lets the
            // event go on to the cell.
            hidden += event->type() == QEvent::Hide;
            return false;
        }
    } hides;
    // Taken before the reload, since afterwards the view no longer gives out the third cell, whose
    // visibility is still checked.
    const QList<QWidget*> cells = {strip.view->cellForItem(0), strip.view->cellForItem(1), strip.view->cellForItem(2)};
    for (QWidget* cell : cells)
        cell->installEventFilter(&hides);
    strip.widths = {60, 60};
    strip.view->reloadData();
    EXPECT_EQ(strip.view->contentOffset(), QPoint(0, 0));
    EXPECT_EQ(strip.cellsMade, 3) << "the shown cells are reused";
    // Two cells of 60, one spacing and both insets: 5 + 60 + 5 + 60 + 5 = 135.
    EXPECT_EQ(strip.view->contentSize().width(), 135);
    EXPECT_EQ(strip.view->cellForItem(2), nullptr);
    EXPECT_EQ(hides.hidden, 1) << "only the cell no longer shown is hidden";
    EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](QWidget* cell) { return cell->isVisible(); }), 2);
}

TEST(CollectionView, AClickOnACellSelectsItAndTellsTheDelegate)
{
    Strip strip({60, 60});
    strip.view->reloadData();
    QTest::mouseClick(strip.view->cellForItem(1), Qt::LeftButton);
    EXPECT_EQ(strip.selected, QList<int>{1});
    EXPECT_EQ(strip.view->indexPathsForSelectedItems(), QList<int>{1});
    strip.view->deselectItem(1, true);
    EXPECT_TRUE(strip.view->indexPathsForSelectedItems().isEmpty());
    // Pressed on one cell and released outside it: nothing is picked.
    QTest::mousePress(strip.view->cellForItem(0), Qt::LeftButton);
    // The point is relative to the cell, which is 60 wide, so x = 200 lies well outside it.
    QTest::mouseRelease(strip.view->cellForItem(0), Qt::LeftButton, {}, QPoint(200, 5));
    // The one entry is from the first click; deselecting does not remove it from the delegate's
    // list.
    EXPECT_EQ(strip.selected, QList<int>{1});
}
