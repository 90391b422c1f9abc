#pragma once
#include "Platform/UI/CollectionView.h"

#include <QPointer>

class PyEditorView;

// The completion bar: a strip of framed cells, one per completion the editor offers at the caret
// (at most 20), each coloured by its kind in the current theme. Picking a cell inserts that
// completion. The editor creates it, feeds it and keeps its width; the code screen places it above
// the keyboard.
class PyCompView : public kit::CollectionView, public kit::CollectionViewDataSource, public kit::CollectionViewDelegate {
    Q_OBJECT
public:
    explicit PyCompView(QWidget* parent = nullptr);

    PyEditorView* editorView() const { return m_editorView; }
    void setEditorView(PyEditorView* editor) { m_editorView = editor; }

    static constexpr int maximumCells = 20;

    int collectionViewNumberOfItems(kit::CollectionView* view) override;
    kit::CollectionViewCell* collectionViewCellForItem(kit::CollectionView* view, int item) override;
    void collectionViewDidSelectItem(kit::CollectionView* view, int item) override;

private:
    QPointer<PyEditorView> m_editorView;
};
