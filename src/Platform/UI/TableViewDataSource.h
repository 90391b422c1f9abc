#pragma once
#include <QList>
#include <QString>
#include "TableViewIndexPath.h"
#include "TableViewRowAction.h"

namespace kit {

class TableView;
class TableViewCell;

// What a table shows: its sections, their rows and a cell for each row on screen. The table asks for
// cells only for rows that come into view; cellForRow should take one from
// TableView::dequeueReusableCell before making a new one.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView* /*table*/) { return 1; }
    virtual int numberOfRows(TableView* table, int section) = 0;
    // A cell for the row; the table takes it over (it becomes a child of the table).
    virtual TableViewCell* cellForRow(TableView* table, const IndexPath& row) = 0;
    virtual QString titleForHeader(TableView* /*table*/, int /*section*/) { return {}; }
    virtual QString titleForFooter(TableView* /*table*/, int /*section*/) { return {}; }
    // Whether a swipe on the row shows its row actions.
    virtual bool canEditRow(TableView* /*table*/, const IndexPath& /*row*/) { return true; }
};

// How a table lays out its rows and what it is told of the user's taps and swipes. Heights are in
// points; the defaults are the table's own.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual int heightForRow(TableView* table, const IndexPath& row);
    virtual int heightForHeader(TableView* table, int section);
    virtual int heightForFooter(TableView* table, int section);
    virtual void didSelectRow(TableView* /*table*/, const IndexPath& /*row*/) {}
    virtual void didDeselectRow(TableView* /*table*/, const IndexPath& /*row*/) {}
    // The row's swipe actions, the first standing at the trailing edge; none shows nothing.
    virtual QList<TableViewRowAction> editActionsForRow(TableView* /*table*/, const IndexPath& /*row*/)
    {
        return {};
    }
};

} // namespace kit
