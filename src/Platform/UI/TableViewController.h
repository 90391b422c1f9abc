#pragma once
#include "TableView.h"
#include "ViewController.h"

namespace kit {

// A screen whose view is a table, and which is that table's data source and delegate. Subclasses
// give the rows (numberOfRows, cellForRow) and override the delegate calls they need. The table loads
// its rows when it first comes on screen; each later appearance clears the selection unless
// clearsSelectionOnViewWillAppear is turned off.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    explicit TableViewController(TableView::Style style = TableView::Style::Plain, QObject* parent = nullptr);
    ~TableViewController() override;

    TableView::Style tableViewStyle() const { return m_style; }
    // The table, made with the view.
    TableView* tableView();

    bool clearsSelectionOnViewWillAppear() const { return m_clearsSelection; }
    void setClearsSelectionOnViewWillAppear(bool clears) { m_clearsSelection = clears; }

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    TableView::Style m_style;
    bool m_clearsSelection = true;
};

} // namespace kit
