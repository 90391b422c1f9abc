/*
 * Shows sections of rows in a scroll area, with cell widgets just for the rows in view.
 * computeLayout() asks the data source and delegate for counts and heights and stores the rows'
 * positions in content coordinates; layoutCells() then fetches, places and recycles cells for the
 * current scroll offset. Reloading, scrolling, resizing and showing all lead to layoutCells(),
 * which does nothing while the table is hidden. Titles are painted on the viewport beneath the
 * cells, separators on an overlay above them. Mouse input becomes a tap, a drag that scrolls or a
 * leftward swipe that opens the row's actions.
 */
#include "TableView.h"
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QtDebug>
#include <algorithm>
#include "TableViewCell.h"
#include "TableViewRowActionsView.h"

namespace kit {

namespace {
constexpr int tapSlop = 8;        // points a press may move and still be a tap
constexpr int swipeDistance = 24; // points leftwards that open the row actions
const QColor plainHeaderBackground(247, 247, 247);
const QColor groupedTitleColor(109, 109, 114);
} // namespace

// These defaults return the table's own heights, so a delegate that overrides none of them lays
// out like no delegate at all.
int TableViewDelegate::heightForRow(TableView* table, const IndexPath&)
{
    return table->rowHeight();
}

int TableViewDelegate::heightForHeader(TableView* table, int section)
{
    return table->defaultHeaderHeight(section);
}

int TableViewDelegate::heightForFooter(TableView* table, int section)
{
    return table->defaultFooterHeight(section);
}

// Lies over the cells and draws the lines between rows; takes no clicks.
class TableView::Overlay : public QWidget {
public:
    explicit Overlay(TableView* table) : QWidget(table->viewport()), m_table(table)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_table->paintSeparators(painter);
    }

private:
    TableView* m_table;
};

TableView::TableView(Style style, QWidget* parent) : QAbstractScrollArea(parent), m_style(style)
{
    m_background = style == Style::Plain ? Color::white() : Color::srgb(242 / 255.0, 242 / 255.0, 247 / 255.0);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(20);
    m_overlay = new Overlay(this);
    m_actions = new TableViewRowActionsView(viewport());
    m_actions->hide();
    connect(m_actions, &TableViewRowActionsView::actionChosen, this, [this](int index) {
        // Action and row are copied out before the actions close, as the triggered code may reload
        // the table or show other actions.
        const TableViewRowAction action = m_actions->actions().at(index);
        const IndexPath row = m_actions->row();
        hideRowActions();
        action.trigger(row);
    });
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    reloadData();
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_delegate = delegate;
    reloadData();
}

int TableView::numberOfRows(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    // rowTops has one entry more than there are rows: the last is the end of the last row.
    return int(m_sections[size_t(section)].rowTops.size()) - 1;
}

bool TableView::isValid(const IndexPath& row) const
{
    return row.row >= 0 && row.row < numberOfRows(row.section);
}

int TableView::defaultHeaderHeight(int section) const
{
    // The data source's methods take a non-const table, hence the cast in this const method.
    const bool titled = m_dataSource && !m_dataSource->titleForHeader(const_cast<TableView*>(this), section).isEmpty();
    if (m_style == Style::Plain)
        return titled ? 28 : 0;
    // A grouped section without a title still gets 18 points, which keeps the groups apart.
    return titled ? 38 : 18;
}

int TableView::defaultFooterHeight(int section) const
{
    const bool titled = m_dataSource && !m_dataSource->titleForFooter(const_cast<TableView*>(this), section).isEmpty();
    if (m_style == Style::Plain)
        return titled ? 28 : 0;
    return titled ? 38 : 18;
}

void TableView::setRowHeight(int height)
{
    m_rowHeight = std::max(0, height);
    // Forces the heights to be measured again; unlike reloadData(), this keeps the selection and
    // the scroll anchor.
    m_loaded = false;
    layoutCells();
}

// Adds up heights from the top of the content, counting negative ones as 0. A first section with a
// 28-point header and three 44-point rows gets rowTops 28, 72, 116 and 160; row r reaches from
// rowTops[r] to rowTops[r + 1], and the footer starts at the last entry. The searches by position
// rely on these values never decreasing.
void TableView::computeLayout()
{
    m_sections.clear();
    int y = m_headerView ? m_headerView->height() : 0;
    const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSections(this)) : 0;
    m_sections.reserve(size_t(sections));
    for (int s = 0; s < sections; ++s) {
        Section section;
        section.top = y;
        section.headerTitle = m_dataSource->titleForHeader(this, s);
        section.footerTitle = m_dataSource->titleForFooter(this, s);
        section.headerHeight = std::max(0, m_delegate ? m_delegate->heightForHeader(this, s) : defaultHeaderHeight(s));
        section.footerHeight = std::max(0, m_delegate ? m_delegate->heightForFooter(this, s) : defaultFooterHeight(s));
        y += section.headerHeight;
        const int rows = std::max(0, m_dataSource->numberOfRows(this, s));
        section.rowTops.reserve(size_t(rows) + 1);
        for (int r = 0; r < rows; ++r) {
            section.rowTops.push_back(y);
            y += std::max(0, m_delegate ? m_delegate->heightForRow(this, {s, r}) : m_rowHeight);
        }
        section.rowTops.push_back(y);
        y += section.footerHeight;
        m_sections.push_back(std::move(section));
    }
    m_contentHeight = y + (m_footerView ? m_footerView->height() : 0);
}

void TableView::ensureLoaded()
{
    if (m_loaded)
        return;
    // Set before the work starts, so that a data source or delegate calling back into the table
    // while it is measured does not begin a second load.
    m_loaded = true;
    hideRowActions();
    // After a reload a row may hold other content, so every shown cell goes back and is fetched
    // anew.
    const QList<TableViewCell*> cells = m_visible.values();
    m_visible.clear();
    for (TableViewCell* cell : cells)
        enqueue(cell);
    computeLayout();
    // Applies the new content height to the scroll range and pulls the offset back if the content
    // became shorter.
    scrollProgrammatically(contentOffset());
}

void TableView::reloadData()
{
    // Just marks the layout as stale when the table is hidden; the data source is then asked once
    // the table is shown or something else needs the layout.
    m_loaded = false;
    m_selected.reset();
    m_scrollAnchor.reset();
    layoutCells();
}

void TableView::updateScrollRange()
{
    const int viewportHeight = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(std::max(1, viewportHeight));
    // Content 1000 high in a viewport of 400 can scroll from 0 to 600; content that fits cannot
    // scroll.
    bar->setRange(0, std::max(0, m_contentHeight - viewportHeight));
}

// In content coordinates, so the scroll offset plays no part; an invalid row gives an empty
// rectangle.
QRect TableView::rectForRow(const IndexPath& row) const
{
    if (!isValid(row))
        return {};
    const Section& section = m_sections[size_t(row.section)];
    const int top = section.rowTops[size_t(row.row)];
    return QRect(0, top, viewport()->width(), section.rowTops[size_t(row.row) + 1] - top);
}

QRect TableView::viewportRectForRow(const IndexPath& row) const
{
    return rectForRow(row).translated(0, -contentOffset());
}

std::optional<IndexPath> TableView::indexPathForRow(const QPoint& viewportPoint) const
{
    const int y = viewportPoint.y() + contentOffset();
    for (int s = 0; s < numberOfSections(); ++s) {
        const std::vector<int>& tops = m_sections[size_t(s)].rowTops;
        // A point on a header or footer belongs to no row. An empty section has equal first and
        // last entries, so it is skipped for any y.
        if (y < tops.front() || y >= tops.back())
            continue;
        // The first entry above y is the end of the row hit: with tops 28, 72, 116 and 160, y = 72
        // finds 116 at position 2, hence row 1. Rows of zero height are passed over.
        const auto after = std::upper_bound(tops.begin(), tops.end(), y);
        return IndexPath{s, int(after - tops.begin()) - 1};
    }
    return std::nullopt;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    QList<IndexPath> rows = m_visible.keys();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<TableViewCell*> TableView::visibleCells() const
{
    QList<TableViewCell*> cells;
    for (const IndexPath& row : indexPathsForVisibleRows())
        cells.append(m_visible.value(row));
    return cells;
}

TableViewCell* TableView::cellForRow(const IndexPath& row) const
{
    return m_visible.value(row, nullptr);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        if (it.value() == cell)
            return it.key();
    return std::nullopt;
}

// Null means that no cell waits under this identifier and the data source has to make one. A cell
// found here leaves the pool, so it cannot serve two rows at once.
TableViewCell* TableView::dequeueReusableCell(const QString& identifier)
{
    auto found = m_reusable.find(identifier);
    if (found == m_reusable.end() || found->isEmpty())
        return nullptr;
    TableViewCell* cell = found->takeLast();
    cell->prepareForReuse();
    return cell;
}

void TableView::enqueue(TableViewCell* cell)
{
    cell->hide();
    cell->setHighlighted(false);
    cell->setSelected(false);
    // Without an identifier a cell cannot be asked for again, so it is deleted, and only from the
    // event loop in case one of its own handlers led here. Other cells wait in the pool, hidden.
    if (cell->reuseIdentifier().isEmpty()) {
        // A view the screen keeps for its row (a switch, say) outlives the cell it was shown in: it
        // waits, hidden, in the table until the row's next cell takes it.
        if (QWidget* accessory = cell->accessoryView()) {
            accessory->hide();
            accessory->setParent(viewport());
        }
        cell->deleteLater();
    }
    else
        m_reusable[cell->reuseIdentifier()].append(cell);
}

void TableView::layoutCells()
{
    // Rows are asked for only once the table is on screen, as its owner has set itself up by then.
    if (m_laying || !isVisible())
        return;
    // Loading moves the scroll bar, and scrollContentsBy() calls this method again; the flag turns
    // such nested calls into no-ops.
    m_laying = true;
    ensureLoaded();
    // Read after loading, which may have changed the offset.
    const int offset = contentOffset();
    const int width = viewport()->width();
    const int bottom = offset + viewport()->height();

    QList<IndexPath> wanted;
    for (int s = 0; s < numberOfSections(); ++s) {
        const std::vector<int>& tops = m_sections[size_t(s)].rowTops;
        if (tops.back() <= offset || tops.front() >= bottom)
            continue;
        const int rows = int(tops.size()) - 1;
        // Finds the first row that ends below the offset and, next, the first that starts at or
        // beyond the bottom edge. With tops 28, 72, 116 and 160, offset 80 and bottom 150, first
        // is 1 and last is 3, so rows 1 and 2 are wanted, though both are partly cut off.
        const int first = int(std::upper_bound(tops.begin() + 1, tops.end(), offset) - (tops.begin() + 1));
        const int last = int(std::lower_bound(tops.begin(), tops.begin() + rows, bottom) - tops.begin());
        for (int r = first; r < last; ++r)
            wanted.append({s, r});
    }

    // Cells of rows that left the view go back first, so that the rows coming in can reuse them.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!wanted.contains(it.key())) {
            enqueue(it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (const IndexPath& row : wanted) {
        TableViewCell* cell = m_visible.value(row, nullptr);
        if (!cell) {
            cell = m_dataSource->cellForRow(this, row);
            if (!cell) {
                qWarning() << "table data source gave no cell for row" << row.section << row.row;
                // The row stays blank and is asked for again at the next layout.
                continue;
            }
            if (cell->parentWidget() != viewport())
                cell->setParent(viewport());
            m_visible.insert(row, cell);
            // Brings the selection back when the selected row scrolls into view again with another
            // cell.
            cell->setSelected(m_selected == row);
        }
        // Cells already shown are placed again too, since scrolling works by moving each of them.
        const QRect rect = rectForRow(row).translated(0, -offset);
        cell->setFrame(QRect(0, rect.y(), width, rect.height()));
        cell->layoutIfNeeded();
        cell->show();
    }

    if (m_headerView)
        m_headerView->setGeometry(0, -offset, width, m_headerView->height());
    if (m_footerView) {
        // With no sections, the footer view follows directly after the header view.
        const int top = m_sections.empty() ? (m_headerView ? m_headerView->height() : 0) : m_sections.back().bottom();
        m_footerView->setGeometry(0, top - offset, width, m_footerView->height());
    }
    m_overlay->setGeometry(viewport()->rect());
    // Cells added above would otherwise cover the separator lines. The row actions are raised
    // after the overlay, so no line crosses them.
    m_overlay->raise();
    if (m_actions->isVisible()) {
        const QRect rect = viewportRectForRow(m_actions->row());
        const int w = m_actions->sizeHint().width();
        // QRect::right() is the last column inside the rectangle, so + 1 gives the edge that the
        // actions are aligned to.
        m_actions->setGeometry(rect.right() + 1 - w, rect.y(), w, rect.height());
        m_actions->raise();
    }
    m_overlay->update();
    viewport()->update();
    m_laying = false;
}

// Selection from code: the delegate is not told. No row, or one that is not in the current layout,
// just clears the selection.
void TableView::selectRow(const std::optional<IndexPath>& row, bool /*animated*/, ScrollPosition position)
{
    if (m_selected)
        if (TableViewCell* cell = cellForRow(*m_selected))
            cell->setSelected(false);
    m_selected.reset();
    if (!row || !isValid(*row))
        return;
    m_selected = row;
    // Scrolling comes first because a row out of view may only get its cell through it.
    if (position != ScrollPosition::None)
        scrollToRow(*row, position, false);
    if (TableViewCell* cell = cellForRow(*row))
        cell->setSelected(true);
}

void TableView::deselectRow(const IndexPath& row, bool animated)
{
    // Only the selected row can be deselected; for any other row nothing happens.
    if (m_selected != row)
        return;
    m_selected.reset();
    if (TableViewCell* cell = cellForRow(row))
        cell->setSelected(false, animated);
}

// Selection by the user, reported to the delegate: first the row that lost it, then the new one.
// Tapping the selected row again reports it as selected once more, with no deselection before it.
void TableView::userSelect(const IndexPath& row)
{
    if (!m_allowsSelection || !isValid(row))
        return;
    if (m_selected && *m_selected != row) {
        const IndexPath previous = *m_selected;
        deselectRow(previous, false);
        if (m_delegate)
            m_delegate->didDeselectRow(this, previous);
    }
    m_selected = row;
    if (TableViewCell* cell = cellForRow(row))
        cell->setSelected(true);
    // Comes last, when the table's state is complete, so the delegate may deselect the row or
    // reload from within the call.
    if (m_delegate)
        m_delegate->didSelectRow(this, row);
}

int TableView::contentOffset() const
{
    return verticalScrollBar()->value();
}

void TableView::setContentOffset(int y, bool /*animated*/)
{
    // An explicit offset replaces an earlier scrollToRow(), which a later resize would otherwise
    // apply again.
    m_scrollAnchor.reset();
    ensureLoaded();
    scrollProgrammatically(y);
}

// Moves the scroll bar with the flag set, so that scrollContentsBy() does not take it for the
// user's scrolling and drop the anchor. The former flag is put back, which lets such calls nest.
void TableView::scrollProgrammatically(int y)
{
    const bool was = m_scrollingProgrammatically;
    m_scrollingProgrammatically = true;
    // The range comes first, as the value is clamped to its maximum and changing the range can
    // itself move the bar.
    updateScrollRange();
    verticalScrollBar()->setValue(std::clamp(y, 0, verticalScrollBar()->maximum()));
    m_scrollingProgrammatically = was;
}

void TableView::scrollToRow(const IndexPath& row, ScrollPosition position, bool /*animated*/)
{
    ensureLoaded();
    if (!isValid(row))
        return;
    // The anchor outlasts this call: a resize applies it again, so the row keeps its place until
    // the user scrolls, another offset is set or the data is reloaded.
    m_scrollAnchor = ScrollAnchor{row, position};
    applyScrollAnchor();
}

void TableView::applyScrollAnchor()
{
    if (!m_scrollAnchor || !isValid(m_scrollAnchor->row))
        return;
    const QRect rect = rectForRow(m_scrollAnchor->row);
    const int viewportHeight = viewport()->height();
    const int offset = contentOffset();
    int y = offset;
    // For a row from 440 to 484 in a viewport 200 high, Top gives 440, Middle 362 and Bottom 284.
    // None moves no further than needed and leaves a row that is fully in view where it is.
    // Targets beyond the ends of the content are clamped afterwards.
    switch (m_scrollAnchor->position) {
    case ScrollPosition::Top: y = rect.top(); break;
    case ScrollPosition::Middle: y = rect.top() + rect.height() / 2 - viewportHeight / 2; break;
    case ScrollPosition::Bottom: y = rect.bottom() + 1 - viewportHeight; break;
    case ScrollPosition::None:
        if (rect.top() < offset)
            y = rect.top();
        else if (rect.bottom() + 1 > offset + viewportHeight)
            y = rect.bottom() + 1 - viewportHeight;
        break;
    }
    scrollProgrammatically(y);
}

void TableView::adoptEndView(QPointer<QWidget>& slot, QWidget* view)
{
    // The table disposes of the view it replaces; setting the same view again keeps it.
    if (slot && slot != view)
        slot->deleteLater();
    slot = view;
    if (view) {
        // A widget that was never given a size reports Qt's default one; its height is set to 0 so
        // that it takes up no room.
        if (!view->testAttribute(Qt::WA_Resized))
            view->resize(view->width(), 0);
        view->setParent(viewport());
        view->show();
    }
    // The view's height is part of the rows' positions, so these are computed again. After
    // resizing the view, set it again to have the new height counted.
    m_loaded = false;
    layoutCells();
}

void TableView::setTableHeaderView(QWidget* view)
{
    adoptEndView(m_headerView, view);
}

void TableView::setTableFooterView(QWidget* view)
{
    adoptEndView(m_footerView, view);
}

void TableView::setBackgroundColor(const Color& color)
{
    m_background = color;
    viewport()->update();
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    m_overlay->update();
}

void TableView::setSeparatorColor(const Color& color)
{
    m_separatorColor = color;
    m_overlay->update();
}

void TableView::setSeparatorInset(const QMargins& inset)
{
    m_separatorInset = inset;
    // An inset set here applies to all rows, with or without an image.
    m_separatorInsetAutomatic = false;
    m_overlay->update();
}

std::optional<IndexPath> TableView::rowShowingActions() const
{
    if (!m_actions->isVisible())
        return std::nullopt;
    return m_actions->row();
}

// Returns false and shows nothing if the row is invalid or not editable, there is no delegate, or
// the delegate offers no actions.
bool TableView::showActionsForRow(const IndexPath& row)
{
    ensureLoaded();
    if (!isValid(row) || !m_delegate || (m_dataSource && !m_dataSource->canEditRow(this, row)))
        return false;
    const QList<TableViewRowAction> actions = m_delegate->editActionsForRow(this, row);
    if (actions.isEmpty())
        return false;
    if (TableViewCell* cell = cellForRow(row))
        cell->setHighlighted(false);
    m_actions->setActions(row, actions);
    m_actions->show();
    // Places the actions at the row's right edge, which layoutCells() does only once they are
    // visible.
    layoutCells();
    return true;
}

void TableView::hideRowActions()
{
    m_actions->hide();
}

void TableView::paintViewport(QPainter& painter)
{
    painter.fillRect(viewport()->rect(), m_background.toQColor());
    const int offset = contentOffset();
    const int width = viewport()->width();
    QFont titleFont = font();
    titleFont.setPointSizeF(m_style == Style::Plain ? 14 : 11);
    titleFont.setBold(m_style == Style::Plain);
    painter.setFont(titleFont);
    for (const Section& section : m_sections) {
        const QRect header(0, section.top - offset, width, section.headerHeight);
        // The footer begins where the last row ends, the extra entry in rowTops.
        const QRect footer(0, section.rowTops.back() - offset, width, section.footerHeight);
        // Rows are widgets of their own, so a section with neither its header nor its footer in
        // view has nothing to paint here.
        if (!header.intersects(viewport()->rect()) && !footer.intersects(viewport()->rect()))
            continue;
        if (m_style == Style::Plain && !section.headerTitle.isEmpty() && header.height() > 0) {
            painter.fillRect(header, plainHeaderBackground);
            painter.setPen(Qt::black);
            painter.drawText(header.adjusted(15, 0, -15, 0), Qt::AlignLeft | Qt::AlignVCenter, section.headerTitle);
        } else if (!section.headerTitle.isEmpty()) {
            painter.setPen(groupedTitleColor);
            painter.drawText(header.adjusted(15, 0, -15, -6), Qt::AlignLeft | Qt::AlignBottom,
                             section.headerTitle.toUpper());
        }
        if (!section.footerTitle.isEmpty()) {
            painter.setPen(groupedTitleColor);
            painter.drawText(footer.adjusted(15, 6, -15, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             section.footerTitle);
        }
    }
}

void TableView::paintSeparators(QPainter& painter)
{
    if (m_separatorStyle == SeparatorStyle::None)
        return;
    const int offset = contentOffset();
    const int width = viewport()->width();
    const int height = viewport()->height();
    // Width 0 makes a cosmetic pen, one pixel wide whatever the painter's scale.
    painter.setPen(QPen(m_separatorColor.toQColor(), 0));
    const int right = width - 1 - m_separatorInset.right();
    auto line = [&](int y, int left) {
        if (y >= 0 && y < height)
            painter.drawLine(left, y, left == 0 ? width - 1 : right, y);
    };
    // Unless an inset was set, a line starts where the row's text does, past its image.
    auto insetOf = [&](const IndexPath& row) {
        if (!m_separatorInsetAutomatic)
            return m_separatorInset.left();
        const TableViewCell* cell = cellForRow(row);
        if (!cell || !cell->imageView()->isVisible())
            return m_separatorInset.left();
        // The label sits inside the cell, so its position is mapped to the viewport, where the
        // line is drawn.
        return cell->textLabel()->mapTo(viewport(), QPoint(0, 0)).x();
    };
    for (int s = 0; s < numberOfSections(); ++s) {
        const std::vector<int>& tops = m_sections[size_t(s)].rowTops;
        const int rows = int(tops.size()) - 1;
        if (rows == 0 || tops.back() <= offset || tops.front() >= offset + height)
            continue;
        // The line that closes a group at its top; the last row's full line closes it at the
        // bottom.
        if (m_style == Style::Grouped)
            line(tops.front() - offset, 0);
        // The same search for rows in view as in layoutCells(), so lines and cells agree.
        const int first = int(std::upper_bound(tops.begin() + 1, tops.end(), offset) - (tops.begin() + 1));
        const int last = int(std::lower_bound(tops.begin(), tops.begin() + rows, offset + height) - tops.begin());
        for (int r = first; r < last; ++r) {
            const bool full = r + 1 == rows && m_style == Style::Grouped;
            // Drawn on the row's last pixel line: a row from 72 to 116 has it at 115, less the
            // offset.
            line(tops[size_t(r) + 1] - 1 - offset, full ? 0 : insetOf({s, r}));
        }
    }
    // A plain table without a footer view shows empty rows' lines below its content.
    if (m_style == Style::Plain && !m_footerView && m_rowHeight > 0)
        for (int y = m_contentHeight + m_rowHeight - 1 - offset; y < height; y += m_rowHeight)
            line(y, m_separatorInset.left());
}

void TableView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // The first load happens here, as do reloads asked for while the table was hidden.
    layoutCells();
}

void TableView::scrollContentsBy(int, int)
{
    if (!m_scrollingProgrammatically)
        m_scrollAnchor.reset(); // the user scrolled
    // Fetches cells for rows coming into view and moves the rest.
    layoutCells();
}

bool TableView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(viewport());
        paintViewport(painter);
        return true;
    }
    case QEvent::Resize:
        // The order matters: the range has to fit the new viewport before the anchor is applied.
        // layoutCells() follows in any case, since an offset that did not change triggers no
        // scrollContentsBy() and the cells would keep their old width.
        scrollProgrammatically(contentOffset());
        applyScrollAnchor();
        layoutCells();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TableView::mousePressEvent(QMouseEvent* event)
{
    m_pressedRow.reset();
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    // Stays false when the press only closes the actions, so the moves that follow do not scroll.
    m_pressing = false;
    if (m_actions->isVisible()) {
        hideRowActions(); // a tap beside the shown actions only closes them
        return;
    }
    m_pressedRow = indexPathForRow(event->position().toPoint());
    m_pressGlobal = event->globalPosition().toPoint();
    // Drags are measured from the press, not from the last move: pressed at offset 100 and dragged
    // 30 up, the content goes to 130.
    m_pressOffset = contentOffset();
    m_pressMoved = false;
    m_pressing = true;
    if (m_pressedRow && m_allowsSelection)
        if (TableViewCell* cell = cellForRow(*m_pressedRow))
            cell->setHighlighted(true);
}

void TableView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressing || !(event->buttons() & Qt::LeftButton))
        return;
    // Global positions: the row under the finger moves as the content scrolls.
    const QPoint delta = event->globalPosition().toPoint() - m_pressGlobal;
    // The distance is |dx| + |dy|, so 5 across and 4 down already counts as movement. The flag
    // then stays set until release, and returning to the starting point does not make it a tap
    // again.
    if (!m_pressMoved && delta.manhattanLength() > tapSlop) {
        m_pressMoved = true;
        if (m_pressedRow)
            if (TableViewCell* cell = cellForRow(*m_pressedRow))
                cell->setHighlighted(false);
    }
    if (!m_pressMoved)
        return;
    // The swipe must go more sideways than up or down: 30 left and 10 down opens the actions, 30
    // left and 40 down scrolls.
    if (m_pressedRow && -delta.x() > swipeDistance && std::abs(delta.x()) > std::abs(delta.y())) {
        const IndexPath row = *m_pressedRow;
        // With the row forgotten, further moves do not open the actions again and the release
        // selects nothing.
        m_pressedRow.reset();
        showActionsForRow(row);
        return;
    }
    // Dragging up or down moves the content, as a finger would.
    if (std::abs(delta.y()) >= std::abs(delta.x()))
        setContentOffset(m_pressOffset - delta.y());
}

void TableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The press state is copied and cleared first, because userSelect() calls the delegate, which
    // may run any code on this table.
    const std::optional<IndexPath> pressed = m_pressedRow;
    const bool moved = m_pressMoved;
    m_pressedRow.reset();
    m_pressMoved = false;
    m_pressing = false;
    if (!pressed)
        return;
    if (TableViewCell* cell = cellForRow(*pressed))
        cell->setHighlighted(false);
    // A tap needs the release over the same row; the content may have scrolled beneath a pointer
    // that stayed still.
    if (!moved && indexPathForRow(event->position().toPoint()) == pressed)
        userSelect(*pressed);
}

void TableView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // A context menu request opens the same actions as a swipe; on a header, a footer or empty
    // space it does nothing.
    if (const std::optional<IndexPath> row = indexPathForRow(event->pos()))
        showActionsForRow(*row);
}

void TableView::keyPressEvent(QKeyEvent* event)
{
    // Escape is used up only while actions are showing; otherwise it goes on to the base class
    // like other keys.
    if (event->key() == Qt::Key_Escape && m_actions->isVisible()) {
        hideRowActions();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace kit
