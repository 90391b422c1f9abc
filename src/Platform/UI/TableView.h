#pragma once
#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <optional>
#include <vector>
#include "Color.h"
#include "TableViewDataSource.h"
#include "TableViewIndexPath.h"

namespace kit {

class TableViewCell;
class TableViewRowActionsView;

// A scrolling list of rows in sections. Only the rows in view have cells: as rows scroll out, their
// cells go back to the table (those with a reuse identifier wait to be dequeued again, the others are
// deleted) and the data source is asked for cells of the rows that scroll in. A click on a row selects
// it; a leftward swipe (press and drag) or a right-click shows the row's actions.
class TableView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    enum class SeparatorStyle { None, SingleLine };

    explicit TableView(Style style = Style::Plain, QWidget* parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }

    // Neither is owned.
    TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TableViewDelegate* delegate);

    // Asks the data source and the delegate again for everything; clears the selection.
    void reloadData();
    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRows(int section) const;

    // A cell that left the screen with this identifier, prepared for reuse; none when there is none.
    TableViewCell* dequeueReusableCell(const QString& identifier);
    // The cell on screen for the row, or none.
    TableViewCell* cellForRow(const IndexPath& row) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // The row under a point of the viewport.
    std::optional<IndexPath> indexPathForRow(const QPoint& viewportPoint) const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    QList<TableViewCell*> visibleCells() const;
    // The row's place in content coordinates (the top of the first section is 0 below the header view).
    QRect rectForRow(const IndexPath& row) const;

    // Heights, used when the delegate does not give its own.
    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);
    int defaultHeaderHeight(int section) const;
    int defaultFooterHeight(int section) const;

    // Selection (one row at most). These do not call the delegate; a user's tap does.
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRow(const std::optional<IndexPath>& row, bool animated, ScrollPosition position);
    void deselectRow(const IndexPath& row, bool animated);
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }

    // Scrolling: the content offset is the content's y at the top of the viewport.
    int contentOffset() const;
    void setContentOffset(int y, bool animated = false);
    int contentHeight() const { return m_contentHeight; }
    void scrollToRow(const IndexPath& row, ScrollPosition position, bool animated);

    // Views above the first section and below the last; the table takes them as children. A view that
    // was never given a size is zero high, like a view made without a frame. A footer view (even an
    // empty one) also ends the empty-row separators of a plain table.
    QWidget* tableHeaderView() const { return m_headerView; }
    void setTableHeaderView(QWidget* view);
    QWidget* tableFooterView() const { return m_footerView; }
    void setTableFooterView(QWidget* view);

    Color backgroundColor() const { return m_background; }
    void setBackgroundColor(const Color& color);
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    Color separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const Color& color);
    // Left and right insets of the lines between rows. Until one is set, a row's line starts where
    // its text does.
    QMargins separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const QMargins& inset);

    // Row actions: shown for one row at a time.
    std::optional<IndexPath> rowShowingActions() const;
    bool showActionsForRow(const IndexPath& row);
    void hideRowActions();

protected:
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Section {
        int top = 0;
        int headerHeight = 0;
        QString headerTitle;
        std::vector<int> rowTops; // one more than the rows: the last is where the rows end
        int footerHeight = 0;
        QString footerTitle;
        int bottom() const { return rowTops.back() + footerHeight; }
    };
    class Overlay;

    void computeLayout();
    void ensureLoaded();
    void layoutCells();
    void updateScrollRange();
    void enqueue(TableViewCell* cell);
    void paintViewport(QPainter& painter);
    void paintSeparators(QPainter& painter);
    void userSelect(const IndexPath& row);
    bool isValid(const IndexPath& row) const;
    QRect viewportRectForRow(const IndexPath& row) const;
    void scrollProgrammatically(int y);
    void applyScrollAnchor();
    void adoptEndView(QPointer<QWidget>& slot, QWidget* view);

    Style m_style;
    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    std::vector<Section> m_sections;
    int m_contentHeight = 0;
    int m_rowHeight = 44;
    bool m_loaded = false;
    bool m_laying = false;

    QHash<IndexPath, TableViewCell*> m_visible;
    QHash<QString, QList<TableViewCell*>> m_reusable;

    std::optional<IndexPath> m_selected;
    // The row that scrollToRow last placed; kept in place through resizes until the user scrolls.
    struct ScrollAnchor {
        IndexPath row;
        ScrollPosition position;
    };
    std::optional<ScrollAnchor> m_scrollAnchor;
    bool m_scrollingProgrammatically = false;
    bool m_allowsSelection = true;

    QPointer<QWidget> m_headerView;
    QPointer<QWidget> m_footerView;
    Color m_background;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    Color m_separatorColor = Color::srgb(200 / 255.0, 199 / 255.0, 204 / 255.0);
    QMargins m_separatorInset{15, 0, 0, 0};
    bool m_separatorInsetAutomatic = true;
    Overlay* m_overlay = nullptr;
    TableViewRowActionsView* m_actions = nullptr;

    // The press of a tap or a swipe in progress.
    std::optional<IndexPath> m_pressedRow;
    bool m_pressing = false;
    QPoint m_pressGlobal;
    int m_pressOffset = 0;
    bool m_pressMoved = false;
};

} // namespace kit
