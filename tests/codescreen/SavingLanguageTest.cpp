// A save that fails, as a user of a Chinese desktop reads it.
#include "CodeScreenHarness.h"

#include "Platform/UI/AlertController.h"

TEST(SavingLanguage, AReadOnlyFileIsToldInChinese)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("locked.py", "locked = 1\n");
    ASSERT_TRUE(QFile::setPermissions(screen->docpath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    testing::internal::CaptureStdout();
    tap(screen->navigationItem()->leftBarButtonItem()); // Back saves the file
    kit::AlertController* alert = nullptr;
    // The alert is looked for over the home screen because Back takes the code screen away. The
    // condition also stores the pointer that the checks below use.
    ASSERT_TRUE(eventually([&] { return (alert = qobject_cast<kit::AlertController*>(
                                             shown.home->presentedViewController())) != nullptr; }));
    testing::internal::GetCapturedStdout();
    // These texts are written out and not looked up by key, so the test passes only if the alert
    // really appears in Chinese.
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "文件保存失败： 此文件是只读的。");
    ASSERT_EQ(alert->actions().size(), 1);
    EXPECT_EQ(alert->actions().first().title(), "确定");
}
