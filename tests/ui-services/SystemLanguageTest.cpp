/*
 * Compares texts from the bundle, the storyboard, Qt itself and the share sheet with those
 * expected for EXPECTED_LANGUAGE, which is fixed when the test is built. Each test first sets the
 * main bundle path, since the texts are looked up there. The test of Qt's own texts runs a whole
 * application: its delegate fills the global menuTexts, ends the event loop, and the test then
 * reads the list.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ShareSheet.h"
#include "Platform/UI/TextView.h"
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
    // The second argument is not a fallback: an unknown key comes back as itself.
    EXPECT_EQ(localizedString("no_such_key", "没有"), "no_such_key");
}

TEST(SystemLanguage, TheMainStoryboardsTabsSpeakTheDesktopsLanguage)
{
    Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    const std::optional<Storyboard> main = Storyboard::named("Main");
    ASSERT_TRUE(main.has_value());
    std::unique_ptr<ViewController> root(main->instantiateInitialViewController());
    // The cast gives null if the storyboard starts with another kind of controller; root keeps the
    // ownership either way.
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

namespace {

// What the editor's text menu offers once the app has started.
QStringList menuTexts;

// Reads the menu during launch and then ends the application, so Application::main returns to the
// test.
class MenuReader : public ApplicationDelegate {
public:
    bool didFinishLaunching(Application&) override
    {
        TextView editor;
        editor.setText("print(1)");
        // The caller owns the menu Qt returns. It is declared after the editor and so deleted
        // before it.
        std::unique_ptr<QMenu> menu(editor.createStandardContextMenu());
        for (QAction* action : menu->actions()) {
            // Qt puts the shortcut after a tab, as in "&Undo", tab, "Ctrl+Z"; the part before the
            // tab is kept.
            if (!action->isSeparator())
                menuTexts << action->text().section(u'\t', 0, 0); // without the shortcut
        }
        // A direct quit has no effect while no event loop is running, so the zero timer leaves it
        // for the loop to carry out.
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        return true;
    }
};

} // namespace

TEST(SystemLanguage, QtsOwnTextsSpeakTheDesktopsLanguage)
{
    Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    // Application::main is given only a name, so the factory has to be registered under the same
    // name first.
    Application::registerDelegateClass("MenuReader", [] { return new MenuReader; });
    char name[] = "language-test";
    char* argv[] = {name, nullptr};
    // The list is global and MenuReader only appends, so entries from an earlier run in this
    // process would remain.
    menuTexts.clear();
    ASSERT_EQ(Application::main(1, argv, "MenuReader"), 0);
    if (QString(EXPECTED_LANGUAGE) == "zh-Hans")
        EXPECT_EQ(menuTexts, (QStringList{"撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除", "全选"}));
    else
        EXPECT_EQ(menuTexts, (QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}));
}

TEST(SystemLanguage, TheShareSheetSpeaksTheDesktopsLanguage)
{
    Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    ShareSheet sheet({QUrl::fromLocalFile("/tmp/shared.py")});
    // The sheet is never presented, so its view, with the buttons read below, has to be loaded by
    // hand.
    sheet.loadViewIfNeeded();
    const QStringList buttons{sheet.copyPathButton()->text(), sheet.openButton()->text(),
                              sheet.saveCopyButton()->text(), sheet.cancelButton()->text()};
    if (QString(EXPECTED_LANGUAGE) == "zh-Hans")
        EXPECT_EQ(buttons, (QStringList{"拷贝路径", "用默认应用打开", "存储副本…", "取消"}));
    else
        EXPECT_EQ(buttons, (QStringList{"Copy Path", "Open with Default Application", "Save a Copy…", "Cancel"}));
}
