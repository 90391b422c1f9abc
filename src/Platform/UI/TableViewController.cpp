/*
 * Connects a screen to its table: loadView makes the table and names this object as its data
 * source and delegate, and the destructor withdraws both.
 */
#include "TableViewController.h"

namespace kit {

TableViewController::TableViewController(TableView::Style style, QObject* parent)
    : ViewController(parent), m_style(style)
{
}

TableViewController::~TableViewController()
{
    // The table goes with the view, after this object has stopped being its data source.
    if (auto* table = static_cast<TableView*>(viewIfLoaded())) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

TableView* TableViewController::tableView()
{
    // The cast is unchecked, so a subclass that replaces loadView must still set a TableView as
    // the view.
    return static_cast<TableView*>(view());
}

void TableViewController::loadView()
{
    auto* table = new TableView(m_style);
    table->setDataSource(this);
    table->setDelegate(this);
    setView(table);
}

void TableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (m_clearsSelection)
        if (const std::optional<IndexPath> selected = tableView()->indexPathForSelectedRow())
            tableView()->deselectRow(*selected, animated);
}

} // namespace kit
