/*
 * Runs the whole application start inside one test and checks what the delegate saw.
 * Application::main creates the registered delegate and calls it at launch; the delegate notes its
 * findings in the global `seen` and queues a last look at the window, which then quits the event
 * loop. Only after main has returned does the test read `seen`.
 */
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/Window.h"

using namespace kit;

namespace {

struct Seen {
    bool launched = false;
    bool windowHeldTheTabBar = false;
    bool windowHiddenAtLaunch = false;
    bool windowShownAfterwards = false;
    QStringList tabs;
};
// Global because the application creates the delegate itself, leaving the test no instance to ask.
Seen seen;

class LaunchRecorder : public ApplicationDelegate {
public:
    bool didFinishLaunching(Application& application) override
    {
        seen.launched = true;
        seen.windowHiddenAtLaunch = !window()->isVisible();
        auto* tabs = qobject_cast<TabBarController*>(application.window()->rootViewController());
        seen.windowHeldTheTabBar = tabs != nullptr && window() == application.window();
        if (tabs) {
            for (ViewController* tab : tabs->viewControllers())
                seen.tabs << tab->tabBarItem()->title();
        }
        window()->setTintColor(Color::srgb(120 / 255.0, 194 / 255.0, 199 / 255.0));
        // A zero timer fires only once control is back in the event loop, so after this method has
        // returned. Quitting there is what lets Application::main return.
        QTimer::singleShot(0, [] {
            seen.windowShownAfterwards = Application::shared()->window()->isVisible();
            QCoreApplication::quit();
        });
        return true;
    }
};

} // namespace

// The app starts into its root tab bar: the delegate of the registered class hears of the launch
// with the storyboard's screens in the window, which shows once the delegate is done.
TEST(ApplicationRun, StartsIntoTheRootTabBar)
{
    // `tabs` is appended to, so a repeated run in the same process would otherwise find the titles
    // twice.
    seen = {};
    Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    Application::registerDelegateClass("LaunchRecorder", [] { return new LaunchRecorder; });
    char name[] = "ui-screens-test";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(Application::main(1, argv, "LaunchRecorder"), 0);
    EXPECT_TRUE(seen.launched);
    EXPECT_TRUE(seen.windowHeldTheTabBar);
    EXPECT_TRUE(seen.windowHiddenAtLaunch);
    EXPECT_TRUE(seen.windowShownAfterwards);
    EXPECT_EQ(seen.tabs, (QStringList{"Documents", "Tutorial", "Settings"}));
}
