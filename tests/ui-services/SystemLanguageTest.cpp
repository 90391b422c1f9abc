#include <gtest/gtest.h>
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localization.h"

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
