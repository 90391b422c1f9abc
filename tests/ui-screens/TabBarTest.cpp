/*
 * Checks the tab bar root that the main storyboard describes, and the loaders that read
 * storyboards and interface files. Tests of the root go through showRoot, which loads the
 * storyboard from the bundle directory and puts the result in a window on screen. The storyboard
 * names its screen classes, so a class has to be registered with ViewControllerFactory before
 * loading for its screens to be made from it. The loader tests need no window and also cover input
 * that must be refused.
 */
#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/InterfaceFile.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Storyboard.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Toolbar.h"
#include "Platform/UI/ViewControllerFactory.h"
#include "Platform/UI/Window.h"
#include "TestWait.h"

using namespace kit;

namespace {

// Adds nothing to its base; its type alone proves that the registered factory made the screen.
class SettingsScreen : public ViewController {};

// Gives null when the storyboard is missing or its initial screen is not a tab bar controller, so
// callers must check before use.
TabBarController* loadRoot()
{
    Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    std::optional<Storyboard> main = Storyboard::named("Main");
    EXPECT_TRUE(main.has_value());
    return main ? qobject_cast<TabBarController*>(main->instantiateInitialViewController()) : nullptr;
}

// The main storyboard's root in a 900 by 700 window on screen; none when either fails.
TabBarController* showRoot(Window& window)
{
    TabBarController* tabs = loadRoot();
    if (!tabs)
        return nullptr;
    window.setRootViewController(tabs);
    window.resize(900, 700);
    window.show();
    return QTest::qWaitForWindowExposed(&window) ? tabs : nullptr;
}

} // namespace

TEST(TabBar, MainStoryboardGivesThreeTabsWithTitlesAndIcons)
{
    // Must come before showRoot, which creates the screens; the tab's screen would otherwise not
    // be a SettingsScreen.
    ViewControllerFactory::registerClass("PySettingView", [] { return new SettingsScreen; });
    Window window;
    TabBarController* tabs = showRoot(window);
    ASSERT_NE(tabs, nullptr);

    const QStringList titles{"Documents", "Tutorial", "Settings"};
    ASSERT_EQ(tabs->viewControllers().size(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* nav = qobject_cast<NavigationController*>(tabs->viewControllers()[i]);
        ASSERT_NE(nav, nullptr) << i;
        EXPECT_EQ(nav->tabBarItem()->title(), titles[i]);
        ASSERT_TRUE(nav->tabBarItem()->image().has_value()) << i;
        EXPECT_FALSE(nav->tabBarItem()->image()->size().isEmpty());
        ASSERT_NE(nav->topViewController(), nullptr);
        EXPECT_EQ(nav->topViewController()->title(), titles[i]); // an empty screen with its title until registered
    }
    auto* settings = qobject_cast<NavigationController*>(tabs->viewControllers()[2]);
    // SettingsScreen has no Q_OBJECT macro, so qobject_cast could not tell it from its base;
    // dynamic_cast can.
    EXPECT_NE(dynamic_cast<SettingsScreen*>(settings->topViewController()), nullptr);

    EXPECT_EQ(tabs->selectedIndex(), 0);
    QTest::mouseClick(tabs->tabBar()->buttonAt(1), Qt::LeftButton);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    auto* book = qobject_cast<NavigationController*>(tabs->selectedViewController());
    // The index changes with the click, but the new tab's screen may reach the window later, hence
    // the wait.
    ASSERT_EVENTUALLY(book->topViewController()->window() == &window);
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    EXPECT_EQ(tabs->tabBar()->buttonAt(1)->isChecked(), true);
}

// The bar must go and come back as soon as push and pop return, even though both are animated:
// nothing here waits.
TEST(TabBar, HidesWhileAScreenThatAsksIsPushed)
{
    Window window;
    TabBarController* tabs = showRoot(window);
    ASSERT_NE(tabs, nullptr);
    auto* nav = qobject_cast<NavigationController*>(tabs->viewControllers()[0]);
    auto* reader = new ViewController;
    reader->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(reader, true);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    // The window is 700 high and only the navigation bar takes space, so the screen also gets the
    // room the tab bar had.
    EXPECT_EQ(reader->view()->height(), 700 - NavigationBar::height);
    nav->popViewController(true);
    EXPECT_TRUE(tabs->tabBar()->isVisible());
}

TEST(TabBar, TextFieldInterfaceFileGivesAToolbarWithAField)
{
    Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    QList<QWidget*> objects = InterfaceFile::load("TextField");
    ASSERT_FALSE(objects.isEmpty());
    auto* toolbar = qobject_cast<Toolbar*>(objects.first());
    ASSERT_NE(toolbar, nullptr);
    ASSERT_FALSE(toolbar->items().isEmpty());
    EXPECT_NE(qobject_cast<TextField*>(toolbar->items().first()->customView()), nullptr);
    // The loaded objects belong to the caller, who has to delete them.
    qDeleteAll(objects);
    EXPECT_TRUE(InterfaceFile::load("NoSuchFile").isEmpty());
}

TEST(TabBar, StoryboardThatIsNotJsonIsRefused)
{
    EXPECT_FALSE(Storyboard::fromJson("not json").has_value());
    // This one is valid JSON, but `scenes` is a number where an object of scenes is needed.
    EXPECT_FALSE(Storyboard::fromJson("{\"scenes\": 3}").has_value());
    // A scene that names itself does not loop for ever.
    std::optional<Storyboard> loop = Storyboard::fromJson(
        R"({"initialScene": "a", "scenes": {"a": {"class": "NavigationController", "root": "a"}}})");
    ASSERT_TRUE(loop.has_value());
    ViewController* made = loop->instantiateInitialViewController();
    // The text itself is accepted; what matters is that creating the screens ends and still gives
    // a root.
    EXPECT_NE(made, nullptr);
    delete made;
}
