// Taps the settings screen's theme row and times until the chooser's rows (each a code view coloured
// in its theme) are painted; then scrolls through the eleven rows a third of a screen at a time,
// painting each step. The fonts row, whose screen is a plain table, is timed the same way beside it.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Set/PyFontsView.h"
#include "Set/PySettingView.h"
#include "Set/PyThemeView.h"

namespace {

// Doesn't scroll first, so the row must already be laid out and in view.
void tapRow(kit::TableView* table, const kit::IndexPath& row)
{
    const QPoint point = table->rectForRow(row).translated(0, -table->contentOffset()).center();
    // childAt returns null where no child widget covers the point; the viewport then takes the
    // click itself.
    QWidget* target = table->viewport()->childAt(point);
    if (!target)
        target = table->viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(table->viewport(), point));
}

// Both values are in milliseconds.
struct Figures {
    double median;
    double worst;
};

// Sorts its own copy, so the caller's order stays as it was. The list must not be empty. An even
// count gives the upper of the two middle values: for 4 times, index 2.
Figures figuresOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

// Tap on the settings row, until the pushed screen has painted its rows once; the screen is popped after.
template <typename Screen>
Figures timeOpening(kit::NavigationController* navigation, PySettingView* settings, const kit::IndexPath& row)
{
    std::vector<double> times;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        tapRow(settings->tableView(), row);
        Screen* screen = nullptr;
        // The cast gives null until a Screen is on top, and the short-circuit keeps the later
        // checks off that null. Visible cells are required as well, so that the paint below has
        // rows to draw.
        while (!(screen = qobject_cast<Screen*>(navigation->topViewController())) || !screen->view()->isVisible() ||
               screen->tableView()->visibleCells().isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // repaint draws before it returns, so the paint falls inside the measured time; update
        // would only queue it.
        screen->tableView()->viewport()->repaint();
        times.push_back(timer.nsecsElapsed() / 1e6);
        // The last run leaves its screen pushed. The caller either pops it or goes on using it, as
        // main does with the theme chooser.
        if (run == 14)
            break;
        navigation->popViewController(false);
        // The settings screen must be on top and visible again before the next run taps its row.
        while (navigation->topViewController() != settings || !settings->view()->isVisible())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // Handles events still pending from the pop before the next run's clock starts.
        QCoreApplication::processEvents();
    }
    return figuresOf(times);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("TIDEWELL_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    kit::Bundle::setMainBundlePath(QStringLiteral(TIDEWELL_BUNDLE_DIR));
    kit::Font::registerBundleFonts();

    auto* settings = new PySettingView;
    auto* navigation = new kit::NavigationController(settings);
    kit::Window window;
    window.setRootViewController(navigation);
    window.resize(420, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // tapRow needs rows that are laid out, so the first tap waits for the table's cells.
    while (settings->tableView()->visibleCells().isEmpty())
        QCoreApplication::processEvents();

    const Figures fonts = timeOpening<PyFontsView>(navigation, settings, {1, 1});
    // Removes the fonts screen that the last timed run left on top, so that the theme row can be
    // tapped.
    navigation->popViewController(false);
    while (navigation->topViewController() != settings)
        QCoreApplication::processEvents();
    const Figures themes = timeOpening<PyThemeView>(navigation, settings, {0, 0});

    // This is the chooser from the last timed run, still on top, so scrolling is measured on a
    // screen that has already been painted.
    auto* chooser = qobject_cast<PyThemeView*>(navigation->topViewController());
    kit::TableView* table = chooser->tableView();
    QCoreApplication::processEvents(); // the scroll to the stored theme
    // Starts from the top with the first rows painted and untimed, which is why the offsets below
    // begin at one step and not at 0.
    table->setContentOffset(0);
    table->viewport()->repaint();
    std::vector<double> steps;
    const int step = table->viewport()->height() / 3;
    for (int pass = 0; pass < 3; ++pass) {
        // For example, a viewport 600 high and content 1,100 high give a step of 200 and offsets
        // 200, 400, 600, 800 and 1,000: five steps a pass, fifteen over the three passes.
        for (int offset = step; offset < table->contentHeight(); offset += step) {
            QElapsedTimer timer;
            timer.start();
            table->setContentOffset(offset);
            // Painting at once makes each time cover both moving the rows and drawing them.
            table->viewport()->repaint();
            steps.push_back(timer.nsecsElapsed() / 1e6);
        }
        // The jump back to the top is painted outside the timer, so it doesn't count as a step.
        table->setContentOffset(0);
        table->viewport()->repaint();
    }
    const Figures scroll = figuresOf(steps);

    std::printf("tap to first painted rows, theme chooser (11 code views): median %.2f ms, worst %.2f ms (aim: under 150 ms)\n",
                themes.median, themes.worst);
    std::printf("tap to first painted rows, fonts screen (plain table, the peer): median %.2f ms, worst %.2f ms\n",
                fonts.median, fonts.worst);
    std::printf("theme chooser scroll step (a third of a screen, %zu steps): median %.3f ms, worst %.3f ms (aim: every step under 16 ms)\n",
                steps.size(), scroll.median, scroll.worst);
    return 0;
}
