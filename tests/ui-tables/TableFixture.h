/*
 * Stands in for both the app's data source and the user in table tests. A test describes rows to a
 * ListScreen, puts it on display through a ShownScreen, and then acts on the table with the tap,
 * swipe and right-click helpers. Those helpers turn a row into a viewport point, find the widget
 * under that point and send it the event. What the table asks and reports comes back through the
 * screen's log, cell requests and count of cells made.
 */
#pragma once
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewController.h"
#include "Platform/UI/Window.h"

// A table screen over rows that a test describes: sections of row texts, with every call the table
// makes written into a log.
class ListScreen : public kit::TableViewController {
public:
    explicit ListScreen(QList<QStringList> sections, kit::TableView::Style style = kit::TableView::Style::Plain)
        : TableViewController(style), sections(std::move(sections)) {}

    QList<QStringList> sections;
    QString reuseIdentifier = "row";
    kit::TableViewCell::Style cellStyle = kit::TableViewCell::Style::Default;
    int rowHeight = 44;
    std::function<QList<kit::TableViewRowAction>(const kit::IndexPath&)> actions;
    // Counts only cells built with new, so comparing it with cellRequests shows reuse: three
    // requests with two cells made means one was used again.
    int cellsMade = 0;
    QList<kit::IndexPath> cellRequests;
    QStringList log;

    // Both counts come from sections as it stands at the call, so a test can replace the rows and
    // then reload.
    int numberOfSections(kit::TableView*) override { return int(sections.size()); }
    int numberOfRows(kit::TableView*, int section) override { return int(sections[section].size()); }
    kit::TableViewCell* cellForRow(kit::TableView* table, const kit::IndexPath& row) override
    {
        cellRequests.append(row);
        kit::TableViewCell* cell = table->dequeueReusableCell(reuseIdentifier);
        if (!cell) {
            cell = new kit::TableViewCell(cellStyle, reuseIdentifier);
            ++cellsMade;
        }
        // Set on both paths, because a dequeued cell may still carry the text of the row it showed
        // before.
        cell->textLabel()->setText(sections[row.section][row.row]);
        return cell;
    }
    int heightForRow(kit::TableView*, const kit::IndexPath&) override { return rowHeight; }
    void didSelectRow(kit::TableView*, const kit::IndexPath& row) override { note("select", row); }
    void didDeselectRow(kit::TableView*, const kit::IndexPath& row) override { note("deselect", row); }
    QList<kit::TableViewRowAction> editActionsForRow(kit::TableView*, const kit::IndexPath& row) override
    {
        // Calling an empty std::function throws, so a screen without actions answers with an empty
        // list.
        return actions ? actions(row) : QList<kit::TableViewRowAction>{};
    }
    void note(const char* what, const kit::IndexPath& row)
    {
        log.append(QStringLiteral("%1 %2.%3").arg(QLatin1String(what)).arg(row.section).arg(row.row));
    }
};

inline QStringList numberedRows(int count)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows.append(QStringLiteral("Row %1").arg(i));
    return rows;
}

// A window that shows one screen at a fixed size.
struct ShownScreen {
    kit::Window window;
    explicit ShownScreen(kit::ViewController* screen, QSize size = {400, 600})
    {
        window.setRootViewController(screen);
        window.resize(size);
        window.show();
        // A fatal gtest assertion cannot be used in a constructor, so this one records the failure
        // and goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// What a user's mouse lands on at a point of the table's viewport: the deepest widget there.
inline std::pair<QWidget*, QPoint> targetAt(kit::TableView* table, QPoint viewportPoint)
{
    QWidget* target = table->viewport()->childAt(viewportPoint);
    if (!target)
        target = table->viewport();
    return {target, target->mapFrom(table->viewport(), viewportPoint)};
}

inline void tapAt(kit::TableView* table, QPoint viewportPoint)
{
    auto [target, point] = targetAt(table, viewportPoint);
    QTest::mouseClick(target, Qt::LeftButton, {}, point);
}

inline QPoint centreOfRow(kit::TableView* table, const kit::IndexPath& row)
{
    // Row rectangles are in content coordinates. With 44-high rows and an offset of 200, row 6 has
    // its top at 264 in the content and at 64 in the viewport.
    return table->rectForRow(row).translated(0, -table->contentOffset()).center();
}

// A finger put down on the row and drawn `dx` points sideways.
inline void swipeRow(kit::TableView* table, const kit::IndexPath& row, int dx)
{
    // Starting a quarter of the width right of centre leaves room to the left: in a viewport 400
    // wide, a swipe of -80 runs from about 300 to 220.
    const QPoint start = centreOfRow(table, row) + QPoint(table->viewport()->width() / 4, 0);
    auto [target, point] = targetAt(table, start);
    QTest::mousePress(target, Qt::LeftButton, {}, point);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(target, point + QPoint(dx * step / 4, 0));
    QTest::mouseRelease(target, Qt::LeftButton, {}, point + QPoint(dx, 0));
}

inline void rightClickRow(kit::TableView* table, const kit::IndexPath& row)
{
    auto [target, point] = targetAt(table, centreOfRow(table, row));
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, target->mapToGlobal(point));
    QCoreApplication::sendEvent(target, &event);
}
