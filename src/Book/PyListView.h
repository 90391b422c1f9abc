#pragma once
#include "Book/Book.h"
#include "Platform/UI/TableViewController.h"

#include <QPointer>

class PyPageView;

// The chapter list of an open book: its pages and chapter headings in reading order, the page shown
// last in orange. A page row closes the list and shows that page in the reader; headings are labels.
// The reader owns the list, fills it and presents it again and again.
class PyListView : public kit::TableViewController {
    Q_OBJECT
public:
    explicit PyListView(QObject* parent = nullptr);

    PyPageView* pageView() const { return m_pageView; }
    void setPageView(PyPageView* pageView) { m_pageView = pageView; }
    QList<BookItemRef> dataset() const { return m_dataset; }
    void setDataset(const QList<BookItemRef>& dataset) { m_dataset = dataset; }
    qint64 mIndex() const { return m_index; }
    void setMIndex(qint64 index) { m_index = index; }

    // The close button's action: dismisses the list's container.
    void doDown();

    static constexpr int rowHeight = 48;
    static inline const QString cellIdentifier = QStringLiteral("testCellID");

    int numberOfRows(kit::TableView* table, int section) override;
    kit::TableViewCell* cellForRow(kit::TableView* table, const kit::IndexPath& row) override;
    int heightForRow(kit::TableView* table, const kit::IndexPath& row) override;
    void didSelectRow(kit::TableView* table, const kit::IndexPath& row) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QPointer<PyPageView> m_pageView;
    QList<BookItemRef> m_dataset;
    qint64 m_index = 0;
};
