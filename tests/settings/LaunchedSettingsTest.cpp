// The Settings tab of the launched app, and the editor fonts the app brings with it.
#include "LaunchHarness.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "Set/PyFontsView.h"
#include "Set/PySettingView.h"
#include "Set/PyThemeView.h"
#include "TableFixture.h"

using namespace launchtest;

TEST(LaunchedSettings, TheSettingsTabShowsTheSettingsAndTakesAThemeChoice)
{
    freshHome();
    // These two keys decide the texts and faces looked at below, so they are removed to get the
    // defaults.
    kit::UserDefaults::standard().removeObject("theme");
    kit::UserDefaults::standard().removeObject("fontName");
    // A failed ASSERT inside the lambda returns from the lambda alone. The flag is set on its last
    // line, so it also catches a callback that was never run or that left early.
    bool checked = false;
    launch([&](kit::Application& app) {
        auto* tabs = qobject_cast<kit::TabBarController*>(app.window()->rootViewController());
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->viewControllers().size(), 3);
        // The settings are the last of the three tabs, at index 2.
        QTest::mouseClick(tabs->tabBar()->buttonAt(2), Qt::LeftButton);
        auto* navigation = qobject_cast<kit::NavigationController*>(tabs->selectedViewController());
        ASSERT_NE(navigation, nullptr);
        auto* settings = qobject_cast<PySettingView*>(navigation->topViewController());
        ASSERT_NE(settings, nullptr);
        // The table has no cell for a row until it has been laid out, so the texts can be read
        // only after this wait.
        ASSERT_TRUE(QTest::qWaitFor([&] { return settings->tableView()->cellForRow({0, 0}) != nullptr; }));
        EXPECT_EQ(settings->tableView()->cellForRow({0, 0})->detailTextLabel()->text(), "Xcode");

        // The bundled fonts are known from the start.
        for (const QString& family : PyFontsView::fontsFamily)
            EXPECT_TRUE(kit::Font::named(family, 12).has_value()) << family.toStdString();

        // Theme row, then "Midnight".
        kit::TableView* table = settings->tableView();
        tapAt(table, centreOfRow(table, {0, 0}));
        PyThemeView* themes = nullptr;
        // The lambda sets themes on each poll. Waiting for visibility as well as for the type lets
        // the push get far enough for the new table to take a tap.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            themes = qobject_cast<PyThemeView*>(navigation->topViewController());
            return themes && themes->view()->isVisible();
        }));
        table = themes->tableView();
        table->scrollToRow({0, 5}, kit::TableView::ScrollPosition::Middle, false);
        // Lets the scroll take effect before the row's centre is worked out; otherwise the tap
        // could land on another row.
        QCoreApplication::processEvents();
        tapAt(table, centreOfRow(table, {0, 5}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() == settings; }));
        // The same settings object is on top again, so its row must have been refreshed, not built
        // anew.
        EXPECT_EQ(settings->tableView()->cellForRow({0, 0})->detailTextLabel()->text(), "Midnight");
        checked = true;
    });
    EXPECT_TRUE(checked);
}
