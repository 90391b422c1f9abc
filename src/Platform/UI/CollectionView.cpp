/*
 * Shows a data source's items as one row of cells in a scroll area and turns clicks into
 * selections. reloadData() asks the data source for cells, which it gets from
 * dequeueReusableCell(); layoutCells() then places them and sizes the content widget. m_cells
 * holds the cells on show, and the selection and click code takes item numbers as positions in it.
 * Cells not in use wait in m_reusable, under the identifier recorded when they were made.
 */
#include "Platform/UI/CollectionView.h"
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace kit {

// ----- cell

CollectionViewCell::CollectionViewCell(QWidget* parent) : RoundedView(parent), m_contentView(new QWidget(this))
{
    setFocusPolicy(Qt::NoFocus);
    // Lets presses through to the cell itself, whose events the collection view filters; this
    // covers the content view's children too.
    m_contentView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CollectionViewCell::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize CollectionViewCell::sizeHint() const
{
    // Without a layout the plain content widget has an invalid, negative hint, which layoutCells()
    // replaces with the estimated size.
    return m_contentView->layout() ? m_contentView->layout()->sizeHint() : m_contentView->sizeHint();
}

void CollectionViewCell::resizeEvent(QResizeEvent* event)
{
    RoundedView::resizeEvent(event);
    // The content view is in no layout of the cell, so it has to be resized by hand.
    m_contentView->setGeometry(rect());
}

void CollectionViewCell::paintOverlay(QPainter& painter, const QPainterPath& shape)
{
    if (m_selected)
        painter.fillPath(shape, QColor(128, 128, 128, 80));
}

// ----- collection

CollectionView::CollectionView(const CollectionViewFlowLayout& layout, QWidget* parent)
    : QScrollArea(parent), m_layout(layout), m_content(new QWidget)
{
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    // layoutCells() sets the content's size; a resizable widget would be stretched by the scroll
    // area instead.
    setWidgetResizable(false);
    setWidget(m_content);
    // Has to follow setWidget(), which turns background filling on for the widget it is given.
    m_content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CollectionView::registerCell(const QString& reuseIdentifier, CellFactory factory)
{
    m_factories.insert(reuseIdentifier, std::move(factory));
}

CollectionViewCell* CollectionView::dequeueReusableCell(const QString& reuseIdentifier)
{
    QList<CollectionViewCell*>& reusable = m_reusable[reuseIdentifier];
    // A pooled cell still holds what it last showed, apart from its selection, so the data source
    // must fill it anew. The last one pooled comes out first.
    if (!reusable.isEmpty())
        return reusable.takeLast();
    const CellFactory factory = m_factories.value(reuseIdentifier);
    if (!factory)
        return nullptr;
    CollectionViewCell* cell = factory();
    cell->setParent(m_content);
    // Installed once, when the cell is made, and kept through reuse; without it eventFilter()
    // would not see the cell's clicks.
    cell->installEventFilter(this);
    m_identifiers.insert(cell, reuseIdentifier);
    return cell;
}

void CollectionView::reloadData()
{
    // The cells shown go back to their pools, and only those the data source does not take again are
    // hidden: hiding a cell and showing it again costs a repaint and a look at where the pointer is.
    const QList<CollectionViewCell*> previous = std::exchange(m_cells, {});
    // Pooling comes before the data source is asked, so that it can get these same cells back
    // instead of having new ones made.
    for (CollectionViewCell* cell : previous) {
        cell->setSelected(false);
        m_reusable[m_identifiers.value(cell)].append(cell);
    }
    // A press begun before the reload must not be completed on a cell that now stands for another
    // item.
    m_pressedItem = -1;
    const int count = m_dataSource ? m_dataSource->collectionViewNumberOfItems(this) : 0;
    for (int item = 0; item < count; ++item) {
        CollectionViewCell* cell = m_dataSource->collectionViewCellForItem(this, item);
        if (!cell)
            continue;
        // The data source's cell is shown whatever pool it came from.
        m_reusable[m_identifiers.value(cell)].removeAll(cell);
        // Taken out of its pool above, so that a later dequeue cannot hand out a cell that is
        // already on show.
        m_cells.append(cell);
    }
    for (CollectionViewCell* cell : previous)
        if (!m_cells.contains(cell))
            cell->hide();
    layoutCells();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void CollectionView::layoutCells()
{
    // In a viewport 100 high with insets of 10 above and below, 80 is left, and a cell asking for
    // 120 by 90 gets 120 by 80.
    const qreal available = std::max<qreal>(0, viewport()->height() - m_layout.sectionInset.top()
                                                     - m_layout.sectionInset.bottom());
    qreal x = m_layout.sectionInset.left();
    for (CollectionViewCell* cell : std::as_const(m_cells)) {
        QSizeF size = cell->sizeHint();
        if (size.width() <= 0 || size.height() <= 0)
            size = m_layout.estimatedItemSize;
        size.setHeight(std::min(size.height(), available));
        cell->setGeometry(QRectF(QPointF(x, m_layout.sectionInset.top()), size).toRect());
        cell->show();
        x += size.width() + m_layout.minimumLineSpacing;
    }
    // Drops the spacing after the last cell. Two 50-wide cells with spacing 10 and side insets of
    // 5 take x from 5 to 125, back to 115, and the width is 120.
    if (!m_cells.isEmpty())
        x -= m_layout.minimumLineSpacing;
    const qreal width = m_cells.isEmpty() ? 0 : x + m_layout.sectionInset.right();
    // Rounded up so that a fraction of a pixel is not cut off the end; the viewport's own height
    // leaves nothing to scroll vertically.
    m_content->resize(int(std::ceil(width)), viewport()->height());
}

CollectionViewCell* CollectionView::cellForItem(int item) const
{
    return item >= 0 && item < m_cells.size() ? m_cells[item] : nullptr;
}

void CollectionView::selectItem(int item)
{
    // Other cells keep their selection, so several can be selected at once, and the delegate is
    // not told. An item out of range is ignored.
    if (CollectionViewCell* cell = cellForItem(item))
        cell->setSelected(true);
}

void CollectionView::deselectItem(int item, bool)
{
    if (CollectionViewCell* cell = cellForItem(item))
        cell->setSelected(false);
}

QList<int> CollectionView::indexPathsForSelectedItems() const
{
    QList<int> items;
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i]->isSelected())
            items.append(i);
    return items;
}

QSizeF CollectionView::contentSize() const { return m_content->size(); }

QPoint CollectionView::contentOffset() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CollectionView::setShowsHorizontalScrollIndicator(bool shows)
{
    setHorizontalScrollBarPolicy(shows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void CollectionView::setShowsVerticalScrollIndicator(bool shows)
{
    setVerticalScrollBarPolicy(shows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void CollectionView::setBackgroundColor(const Color& color)
{
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, color.toQColor());
    viewport()->setPalette(palette);
    // A fully transparent colour turns filling off, so that what lies behind the strip shows
    // through.
    viewport()->setAutoFillBackground(color.alpha() > 0);
}

int CollectionView::itemOf(QObject* cell) const
{
    // The pointer is only compared, so another watched object, such as the content widget, gives
    // -1.
    return int(m_cells.indexOf(static_cast<CollectionViewCell*>(cell)));
}

bool CollectionView::eventFilter(QObject* watched, QEvent* event)
{
    // A press and release on the same cell selects it.
    const int item = itemOf(watched);
    if (item >= 0 && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_pressedItem = item;
        return true;
    }
    if (item >= 0 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Qt sends the release to the cell that was pressed even if the pointer has left it, hence
        // the check of the position.
        const bool inside = m_cells[item]->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
        const bool same = m_pressedItem == item;
        // Cleared before the delegate is called, as the delegate may reload the collection.
        m_pressedItem = -1;
        if (inside && same) {
            // Selected first, so that the delegate already finds the item among the selected ones.
            selectItem(item);
            if (m_delegate)
                m_delegate->collectionViewDidSelectItem(this, item);
        }
        return true;
    }
    // The scroll area watches its content widget through this same filter to keep its scroll bars
    // up to date.
    return QScrollArea::eventFilter(watched, event);
}

void CollectionView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The height limit for cells and the content's height both come from the viewport.
    layoutCells();
}

void CollectionView::wheelEvent(QWheelEvent* event)
{
    // The strip scrolls sideways whichever way the wheel turns.
    const QPoint delta = event->angleDelta();
    const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    // A usual wheel notch of 120 moves the strip 60 pixels, towards the start when positive; the
    // scroll bar clamps the value at both ends.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step / 2);
    event->accept();
}

} // namespace kit
