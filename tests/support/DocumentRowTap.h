#pragma once
// A click on a document browser's row, where a user's finger lands.
#include "Doc/DocumentTableView.h"
#include "Platform/UI/TableView.h"

#include <QCoreApplication>
#include <QTest>
#include <algorithm>

namespace testtaps {

// Scrolls the browser's row for `name` into view and clicks its middle; false when there is no such row.
inline bool tapRowNamed(DocumentTableView* browser, const QString& name)
{
    const QList<DirInfo> entries = browser->dataset();
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const DirInfo& e) { return e.name == name; });
    if (found == entries.end())
        return false;
    kit::TableView* table = browser->tableView();
    const kit::IndexPath row{0, int(found - entries.begin())};
    table->scrollToRow(row, kit::TableView::ScrollPosition::Middle, false);
    QCoreApplication::processEvents();
    const QPoint point = table->rectForRow(row).translated(0, -table->contentOffset()).center();
    QWidget* target = table->viewport()->childAt(point);
    if (!target)
        target = table->viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(table->viewport(), point));
    return true;
}

} // namespace testtaps
