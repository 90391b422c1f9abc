#pragma once
// A click on a document browser's row, where a user's finger lands.
#include "Doc/DocumentTableView.h"
#include "TableRowTap.h"

#include <algorithm>

namespace testtaps {

// Scrolls the browser's row for `name` into view and clicks its middle; false when there is no such row.
inline bool tapRowNamed(DocumentTableView* browser, const QString& name)
{
    const QList<DirInfo> entries = browser->dataset();
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const DirInfo& e) { return e.name == name; });
    if (found == entries.end())
        return false;
    tapRow(browser->tableView(), int(found - entries.begin()));
    return true;
}

} // namespace testtaps
