#pragma once
#include "Platform/UI/TableView.h"

#include <QCoreApplication>
#include <QTest>

// A click in the middle of the table's row, where a user's finger lands.
inline void tapRow(kit::TableView* table, int row)
{
    const kit::IndexPath path{0, row};
    table->scrollToRow(path, kit::TableView::ScrollPosition::Middle, false);
    QCoreApplication::processEvents();
    const QPoint point = table->rectForRow(path).translated(0, -table->contentOffset()).center();
    QWidget* target = table->viewport()->childAt(point);
    if (!target)
        target = table->viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(table->viewport(), point));
}
