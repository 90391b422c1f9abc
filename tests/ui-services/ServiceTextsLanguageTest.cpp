// The services' own texts as a user reads them on the desktop's language: the mail composer's
// fallback, the import picker and a back button.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/DocumentPicker.h"
#include "Platform/UI/MailComposer.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/OpenURL.h"
#include "ServiceFixture.h"
#include "TestWait.h"

using namespace kit;

namespace {

// The text a user of the desktop's language should read.
QString expected(const char* english, const char* chinese)
{
    // EXPECTED_LANGUAGE is fixed when the test is built; anything other than zh-Hans selects the
    // English text. The literals are UTF-8, which the ellipses and Chinese characters need.
    return QString::fromUtf8(QString(EXPECTED_LANGUAGE) == "zh-Hans" ? chinese : english);
}

// Turns down every mailto address, which brings the composer to its failure text. The destructor
// removes the handler so that later tests do not meet it.
struct RefusingMailProgram {
    RefusingMailProgram() { setURLHandler("mailto", [](const QUrl&) { return false; }); }
    ~RefusingMailProgram() { setURLHandler("mailto", {}); }
};

// Leaves the composer on display, so the test can still read its label after the report. The
// separate flag is needed because an empty error alone cannot tell "not yet reported" from
// "reported without an error".
struct KeepingMailDelegate : MailComposeDelegate {
    std::optional<QString> error;
    bool finished = false;
    void mailComposeDidFinish(MailComposeViewController*, MailComposeResult, const std::optional<QString>& e) override
    {
        error = e;
        finished = true;
    }
};

} // namespace

TEST(ServiceTexts, TheMailComposersFallbackSpeaksTheDesktopsLanguage)
{
    RefusingMailProgram program;
    PresentingScreen f;
    KeepingMailDelegate delegate;
    // The QPointer turns null if the composer is deleted, so the check after the wait stops the
    // test before it touches a composer that is gone.
    QPointer<MailComposeViewController> composer = new MailComposeViewController;
    composer->setMailComposeDelegate(&delegate);
    f.present(composer);
    ASSERT_EVENTUALLY(delegate.finished);
    ASSERT_TRUE(composer);
    // With no name given, findChild returns the first label it finds, so a label added ahead of
    // the note would be picked instead.
    auto* note = composer->view()->findChild<QLabel*>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), expected("Opening the message in your mail program…", "正在用你的邮件程序打开这封邮件…"));
    EXPECT_EQ(delegate.error, expected("No mail program could take the message.", "没有邮件程序能接收这封邮件。"));
    // The delegate does not close the composer, so the test does, without animation.
    composer->dismiss(false);
}

TEST(ServiceTexts, TheImportPickerSpeaksTheDesktopsLanguage)
{
    installQtTranslations(); // as the app does at launch, for the dialog's own texts
    PresentingScreen f;
    auto* picker = new DocumentPickerViewController({"public.source-code"});
    f.present(picker);
    QFileDialog* dialog = picker->fileDialog();
    EXPECT_EQ(dialog->windowTitle(), expected("Import", "导入"));
    ASSERT_FALSE(dialog->nameFilters().isEmpty());
    // The prefix ends in a space after *.py, so it also requires that *.py comes first and that
    // more patterns follow it.
    EXPECT_TRUE(dialog->nameFilters().first().startsWith(expected("Documents (*.py ", "文档 (*.py ")))
        << dialog->nameFilters().first().toStdString();
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), expected("Import", "导入"));
    // This text may carry an & that marks its keyboard shortcut, so the sign is removed before
    // comparing.
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().remove(u'&'), expected("Cancel", "取消"));
    picker->dismiss(false);
}

TEST(ServiceTexts, ABackButtonToAnUntitledScreenSpeaksTheDesktopsLanguage)
{
    // The screen fixture is not used here, because the window needs a navigation controller as its
    // root; the bundle path it would have set is set by hand.
    Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    Window window;
    // Neither this controller nor the one pushed later is given a title, so the back button has no
    // screen name to show and uses its general text.
    auto* navigation = new NavigationController(new ViewController);
    window.setRootViewController(navigation);
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    navigation->pushViewController(new ViewController, false);
    // Lets work that the push left in the event queue run before the button is looked up.
    QCoreApplication::processEvents();
    QWidget* back = navigation->navigationBar()->backButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->toolTip(), expected("‹ Back", "‹ 返回")); // the title it draws
}
