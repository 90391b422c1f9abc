#pragma once
#include "Platform/UI/TableViewController.h"

#include <QList>
#include <QPointer>

class PyCodeView;

// The list of recent screens, shown in a popover from a code screen's or a book page's title button:
// the registry's screens whose files still exist, most recently used first, as they were when the
// list loaded. Choosing one switches the code screen to it, or presents it over the book page.
class PyHistoryView : public kit::TableViewController {
    Q_OBJECT
public:
    explicit PyHistoryView(kit::TableView::Style style = kit::TableView::Style::Plain, QObject* parent = nullptr);

    // The code screen that opened the list; set before the list is presented.
    PyCodeView* codeView() const;
    void setCodeView(PyCodeView* codeView);
    // The book page reader that opened the list, when one did; set before the list is presented.
    kit::ViewController* pageView() const;
    void setPageView(kit::ViewController* pageView);
    QList<PyCodeView*> dataset() const;

    static constexpr int rowHeight = 48;
    static inline const QString cellIdentifier = QStringLiteral("testCellID");

    int numberOfRows(kit::TableView* table, int section) override;
    kit::TableViewCell* cellForRow(kit::TableView* table, const kit::IndexPath& row) override;
    int heightForRow(kit::TableView* table, const kit::IndexPath& row) override;
    void didSelectRow(kit::TableView* table, const kit::IndexPath& row) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<PyCodeView> m_codeView;
    QPointer<kit::ViewController> m_pageView;
    // The registry owns the screens; one it drops while the list is shown reads as gone.
    QList<QPointer<PyCodeView>> m_dataset;
};
