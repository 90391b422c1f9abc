#pragma once
#include "Platform/UI/RoundedView.h"
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QScrollArea>
#include <QSizeF>
#include <functional>

namespace kit {

class CollectionView;

// One cell of a collection view: a content view that subclasses fill, on a background with rounded
// corners and a border of its own. Its size is what its content view's layout asks for.
class CollectionViewCell : public RoundedView {
    Q_OBJECT
public:
    explicit CollectionViewCell(QWidget* parent = nullptr);

    QWidget* contentView() const { return m_contentView; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintOverlay(QPainter& painter, const QPainterPath& shape) override;

private:
    QWidget* m_contentView;
    bool m_selected = false;
};

// A flow layout that scrolls horizontally, one item to a column: items stand in one row, left to
// right from the top inset, each of the size its cell asks (the estimated size stands in for a cell
// that asks for nothing; no higher than the view less the insets), with the line spacing between.
struct CollectionViewFlowLayout {
    QSizeF estimatedItemSize{50, 50};
    qreal minimumLineSpacing = 10;
    QMarginsF sectionInset;
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int collectionViewNumberOfItems(CollectionView* view) = 0;
    // A cell for the item, from dequeueReusableCell.
    virtual CollectionViewCell* collectionViewCellForItem(CollectionView* view, int item) = 0;
};

class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;
    virtual void collectionViewDidSelectItem(CollectionView*, int /*item*/) {}
};

// A horizontally scrolling strip of cells in one section. A click on a cell selects it and tells the
// delegate. The view never takes the keyboard focus, so a text being edited keeps it.
class CollectionView : public QScrollArea {
    Q_OBJECT
public:
    using CellFactory = std::function<CollectionViewCell*()>;

    explicit CollectionView(const CollectionViewFlowLayout& layout, QWidget* parent = nullptr);

    void setDataSource(CollectionViewDataSource* source) { m_dataSource = source; }
    void setDelegate(CollectionViewDelegate* delegate) { m_delegate = delegate; }
    const CollectionViewFlowLayout& layout() const { return m_layout; }

    void registerCell(const QString& reuseIdentifier, CellFactory factory);
    // A cell made by the factory registered under the identifier, or one of its cells no longer shown.
    CollectionViewCell* dequeueReusableCell(const QString& reuseIdentifier);

    // Asks the data source again for every cell and scrolls back to the start.
    void reloadData();
    int numberOfItems() const { return int(m_cells.size()); }
    // The cell shown for an item, or none.
    CollectionViewCell* cellForItem(int item) const;
    void selectItem(int item);
    void deselectItem(int item, bool animated);
    QList<int> indexPathsForSelectedItems() const;

    // The size of everything the cells take, insets included.
    QSizeF contentSize() const;
    QPoint contentOffset() const;

    void setShowsHorizontalScrollIndicator(bool shows);
    void setShowsVerticalScrollIndicator(bool shows);
    void setBackgroundColor(const Color& color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void layoutCells();
    int itemOf(QObject* cell) const;

    CollectionViewFlowLayout m_layout;
    CollectionViewDataSource* m_dataSource = nullptr;
    CollectionViewDelegate* m_delegate = nullptr;
    QWidget* m_content;
    QHash<QString, CellFactory> m_factories;
    QHash<QString, QList<CollectionViewCell*>> m_reusable;
    QHash<CollectionViewCell*, QString> m_identifiers;
    QList<CollectionViewCell*> m_cells;
    int m_pressedItem = -1;
};

} // namespace kit
