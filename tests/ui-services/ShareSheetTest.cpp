/*
 * Drives the share sheet through its buttons: copying the path, opening the file, saving a copy
 * and cancelling. SharedFile writes a small script into a temporary folder and presents a sheet
 * for it, so each test starts with the sheet on display. A successful action closes the sheet,
 * while a failed one shows a note and leaves it open; the tests check both the files and the
 * sheet's state.
 */
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/OpenURL.h"
#include "Platform/UI/ShareSheet.h"
#include "FileSizeLimit.h"
#include "ServiceFixture.h"
#include "TestFiles.h"
#include "TestWait.h"

using namespace kit;

namespace {

using testfiles::readFile;
using testfiles::writeFile;

// The member order matters: path is built from dir, and on destruction the window goes before the
// folder that holds the shared file.
struct SharedFile {
    QTemporaryDir dir;
    QString path = dir.filePath("script.py");
    PresentingScreen f;
    QPointer<ShareSheet> sheet;

    SharedFile()
    {
        kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR); // the sheet's texts
        writeFile(path, "print('shared')\n");
        sheet = new ShareSheet({QUrl::fromLocalFile(path)});
        f.present(sheet);
    }
    // Waits, since the sheet need not be gone when the click returns. A failed ASSERT in here
    // leaves only this helper, so the calling test runs on.
    void expectClosed() { ASSERT_EVENTUALLY_EQ(f.screen->presentedViewController(), nullptr); }
};

} // namespace

TEST(ShareSheet, CopyPathPutsTheFilesPathOnTheClipboard)
{
    SharedFile s;
    QTest::mouseClick(s.sheet->copyPathButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), s.path);
    s.expectClosed();
}

TEST(ShareSheet, OpenHandsTheFileToTheDefaultApplication)
{
    QList<QUrl> opened;
    // Captured by reference, so setting it later changes what the registered handler answers.
    bool accepts = false;
    setURLHandler("file", [&](const QUrl& url) {
        opened.append(url);
        return accepts;
    });
    SharedFile s;
    // Nothing takes it: the sheet says so and stays.
    QTest::mouseClick(s.sheet->openButton(), Qt::LeftButton);
    EXPECT_TRUE(s.sheet->noteLabel()->isVisible());
    EXPECT_TRUE(s.sheet->noteLabel()->text().contains("script.py"));
    EXPECT_EQ(s.f.screen->presentedViewController(), s.sheet.data());

    accepts = true;
    QTest::mouseClick(s.sheet->openButton(), Qt::LeftButton);
    // The refused attempt was recorded as well, hence the same address twice.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(s.path), QUrl::fromLocalFile(s.path)}));
    s.expectClosed();
    // The handler refers to this test's local variables and must be removed before they go out of
    // scope.
    setURLHandler("file", {});
}

TEST(ShareSheet, SaveACopyWritesTheFileWhereTheUserChose)
{
    SharedFile s;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("copy.py");
    // The target already exists with other contents, so the test shows that a copy replaces the
    // old file.
    writeFile(target, "old contents");

    QTest::mouseClick(s.sheet->saveCopyButton(), Qt::LeftButton);
    QFileDialog* dialog = s.sheet->saveDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EVENTUALLY(dialog->isVisible());
    dialog->setOption(QFileDialog::DontConfirmOverwrite); // the user has agreed to replace it
    // This is the object name Qt gives the name field in its own widget dialog; a native dialog
    // would have no such child.
    QLineEdit* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(target);
    QPushButton* save = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save);
    ASSERT_NE(save, nullptr);
    // The button must be enabled before the click, as a disabled button ignores it.
    ASSERT_EVENTUALLY(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(readFile(target), "print('shared')\n");
    EXPECT_EQ(readFile(s.path), "print('shared')\n");
    s.expectClosed();
}

TEST(ShareSheet, ACopyThatCannotBeWrittenIsToldAndTheSheetStays)
{
    SharedFile s;
    QTest::mouseClick(s.sheet->saveCopyButton(), Qt::LeftButton);
    QFileDialog* dialog = s.sheet->saveDialog();
    ASSERT_NE(dialog, nullptr);
    // Emitting the signal stands in for the user's choice and passes by the dialog's own checks,
    // so the sheet itself meets a folder that does not exist.
    emit dialog->fileSelected(s.dir.filePath("no-such-folder/copy.py"));
    dialog->reject();
    EXPECT_TRUE(s.sheet->noteLabel()->isVisible());
    EXPECT_TRUE(s.sheet->noteLabel()->text().startsWith("The copy was not saved"));
    EXPECT_FALSE(QFile::exists(s.dir.filePath("no-such-folder/copy.py")));
    EXPECT_EQ(s.f.screen->presentedViewController(), s.sheet.data());

    QTest::mouseClick(s.sheet->cancelButton(), Qt::LeftButton);
    s.expectClosed();
}

TEST(ShareSheet, ACopyThatDoesNotFitKeepsTheOldFileAndSaysSo)
{
    SharedFile s;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("copy.py");
    writeFile(target, "old");
    QTest::mouseClick(s.sheet->saveCopyButton(), Qt::LeftButton);
    QFileDialog* dialog = s.sheet->saveDialog();
    ASSERT_NE(dialog, nullptr);
    {
        // The script is 16 bytes long, so with room for 8 the write fails partway. The block ends
        // the limit's scope before the dialog is closed and the files are read back.
        FileSizeLimit full(8); // the disk holds no more than 8 bytes of any file
        emit dialog->fileSelected(target);
    }
    dialog->reject();
    EXPECT_EQ(readFile(target), "old");
    // Hidden files are listed too, so a partly written temporary file left beside the target would
    // show up.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"copy.py"});
    EXPECT_TRUE(s.sheet->noteLabel()->isVisible());
    EXPECT_TRUE(s.sheet->noteLabel()->text().startsWith("The copy was not saved"));
    QTest::mouseClick(s.sheet->cancelButton(), Qt::LeftButton);
    s.expectClosed();
}
