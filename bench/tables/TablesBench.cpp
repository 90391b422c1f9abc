// Loads a table of 10,000 rows (a large folder) and scrolls through it a third of a screen at a time,
// painting each step; prints the load time and the median and worst time of a scroll step.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewController.h"
#include "Platform/UI/Window.h"

namespace {

// Makes up each row from its index alone, so no file access enters the timings.
class LargeFolder : public kit::TableViewController {
public:
    int rows = 10000;
    int numberOfRows(kit::TableView*, int) override { return rows; }
    int heightForRow(kit::TableView*, const kit::IndexPath&) override { return 66; }
    kit::TableViewCell* cellForRow(kit::TableView* table, const kit::IndexPath& row) override
    {
        // A recycled cell still carries the texts and accessory of the row it showed before, so
        // all three are set on every call, None included; a leftover indicator would otherwise
        // turn up on wrong rows.
        kit::TableViewCell* cell = table->dequeueReusableCell("file");
        if (!cell)
            cell = new kit::TableViewCell(kit::TableViewCell::Style::Subtitle, "file");
        cell->textLabel()->setText(QStringLiteral("script_%1.py").arg(row.row));
        cell->detailTextLabel()->setText(QStringLiteral("2024/02/03 21:05:07  \u2022  %1 KB").arg(row.row % 97));
        cell->setAccessoryType(row.row % 10 == 0 ? kit::TableViewCell::AccessoryType::DisclosureIndicator
                                                 : kit::TableViewCell::AccessoryType::None);
        return cell;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // must be set before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto* screen = new LargeFolder;
    kit::Window window;
    window.setRootViewController(screen);
    window.resize(400, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    kit::TableView* table = screen->tableView();
    QElapsedTimer timer;
    // The window is already exposed here, so the figure covers a reload and one paint, not the
    // window's creation.
    timer.start();
    table->reloadData();
    // repaint() paints before it returns; update() would only queue the paint, and the timer would
    // miss it.
    table->viewport()->repaint();
    const double loadMs = timer.nsecsElapsed() / 1e6;

    std::vector<double> steps;
    // For a viewport 800 high a step is 266, about four rows of 66, so most cells stay in view
    // between steps.
    const int step = table->viewport()->height() / 3;
    for (int offset = step; offset < table->contentHeight(); offset += step) {
        timer.restart();
        table->setContentOffset(offset);
        table->viewport()->repaint();
        steps.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(steps.begin(), steps.end());
    std::printf("table of %d rows: load and first paint %.2f ms\n", screen->rows, loadMs);
    // The sort puts the worst step last. Both lookups need at least one step, so the content must
    // be taller than a third of the viewport.
    std::printf("scroll step (a third of a screen, %zu steps): median %.3f ms, worst %.3f ms\n", steps.size(),
                steps[steps.size() / 2], steps.back());
    std::printf("cells on screen: %lld\n", static_cast<long long>(table->visibleCells().size()));
    return 0;
}
