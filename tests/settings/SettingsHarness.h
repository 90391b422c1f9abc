#pragma once
// The settings screen in a navigation container in a window, driven as a user does, with the user
// defaults read back from their file.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Window.h"
#include "Set/PySettingView.h"
#include "TableFixture.h"

namespace settingstest {

inline const QStringList settingKeys{"theme", "fontName", "fontSize", "fontSize2", "indentation", "shouldShowLine"};

// Nothing stored, as on first start.
inline void forgetSettings()
{
    for (const QString& key : settingKeys)
        kit::UserDefaults::standard().removeObject(key);
}

// What the user defaults file holds now.
inline QJsonObject defaultsFile()
{
    QFile file(kit::UserDefaults::standard().filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

inline QByteArray defaultsFileBytes()
{
    QFile file(kit::UserDefaults::standard().filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The settings tab: its navigation container around the settings screen, on display.
struct SettingsTab {
    kit::Window window;
    kit::NavigationController* navigation;
    PySettingView* settings = new PySettingView;

    SettingsTab()
    {
        kit::Bundle::setMainBundlePath(QStringLiteral(TIDEWELL_BUNDLE_DIR));
        kit::Font::registerBundleFonts();
        navigation = new kit::NavigationController(settings);
        window.setRootViewController(navigation);
        window.resize(420, 760);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(QTest::qWaitFor([&] { return settings->tableView()->cellForRow({0, 0}) != nullptr; }));
    }

    kit::TableView* table(kit::TableViewController* screen = nullptr) const
    {
        return (screen ? screen : settings)->tableView();
    }

    // Scrolls the row into view and clicks its middle, as a finger would.
    void tap(kit::TableViewController* screen, const kit::IndexPath& row)
    {
        kit::TableView* t = screen->tableView();
        t->scrollToRow(row, kit::TableView::ScrollPosition::None, false);
        QCoreApplication::processEvents();
        tapAt(t, centreOfRow(t, row));
    }

    // The screen on top once pushes and pops are over, as the given type (null if it is another).
    template <typename Screen>
    Screen* shownScreen()
    {
        Screen* screen = nullptr;
        if (!QTest::qWaitFor([&] {
                screen = qobject_cast<Screen*>(navigation->topViewController());
                return screen && screen->view()->isVisible() && !screen->tableView()->visibleCells().isEmpty();
            }, 5000))
            return nullptr;
        QTest::qWait(1);
        return screen;
    }

    // Opens a chooser from its settings row.
    template <typename Screen>
    Screen* open(const kit::IndexPath& row)
    {
        tap(settings, row);
        return shownScreen<Screen>();
    }

    // Back on the settings screen after a chooser closed.
    bool backOnSettings()
    {
        return QTest::qWaitFor([&] {
            return navigation->topViewController() == settings && settings->view()->isVisible() &&
                   navigation->viewControllers().size() == 1;
        }, 5000);
    }

    QString detail(const kit::IndexPath& row) const
    {
        kit::TableViewCell* cell = settings->tableView()->cellForRow(row);
        return cell && cell->detailTextLabel() ? cell->detailTextLabel()->text() : QStringLiteral("<no cell>");
    }
};

} // namespace settingstest
