#include <gtest/gtest.h>
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Storyboard.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TabBarItem.h"
#include <memory>

using namespace kit;

TEST(SystemLanguage, TheDesktopsLanguageChoosesTheTable)
{
    Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    EXPECT_EQ(Localization::main().language(), EXPECTED_LANGUAGE);
    const QString tip = localizedString("code_tip", "提示");
    if (QString(EXPECTED_LANGUAGE) == "zh-Hans")
        EXPECT_EQ(tip, "提示");
    else
        EXPECT_EQ(tip, "Notice");
    EXPECT_EQ(localizedString("no_such_key", "没有"), "no_such_key");
}

TEST(SystemLanguage, TheMainStoryboardsTabsSpeakTheDesktopsLanguage)
{
    Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    const std::optional<Storyboard> main = Storyboard::named("Main");
    ASSERT_TRUE(main.has_value());
    std::unique_ptr<ViewController> root(main->instantiateInitialViewController());
    auto* tabs = qobject_cast<TabBarController*>(root.get());
    ASSERT_NE(tabs, nullptr);
    QStringList titles;
    for (ViewController* tab : tabs->viewControllers())
        titles << tab->tabBarItem()->title();
    if (QString(EXPECTED_LANGUAGE) == "zh-Hans")
        EXPECT_EQ(titles, (QStringList{"文档", "教程", "设置"}));
    else
        EXPECT_EQ(titles, (QStringList{"Documents", "Tutorial", "Settings"}));
}
