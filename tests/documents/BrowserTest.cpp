// The document browser as a user meets it: rows, taps on folders, archives, pictures and scripts,
// swipes, the add menu and imports.
#include "BrowserHarness.h"
#include "ZipDeclaredSizes.h"
#include "ZipMaker.h"

#include <QLabel>
#include <QStorageInfo>
#include <QTimer>

#include "Doc/CodeUtils.h"
#include "Doc/PyCodeView.h"
#include "Doc/PyEditorView.h"
#include "Doc/PyWebView.h"
#include "Set/PyNavThemeView.h"

#include <QDateTime>
#include <QFileDialog>
#include <QLineEdit>
#include "TestWait.h"
#include <sys/stat.h>

using namespace documentstest;

TEST(Browser, RowsShowNameDetailIconAndDisclosureFoldersFirst)
{
    Browser b;
    writeFile(b.folder + "/b.py", "print(1)\n");
    writeFile(b.folder + "/A.txt", "text");
    // 1536 bytes are 1.5 times 1024, which the detail text has to show as "1.5 KB".
    writeFile(b.folder + "/a.py", QByteArray(1536, 'x'));
    QDir().mkpath(b.folder + "/Zeta");
    QDir().mkpath(b.folder + "/alpha");
    // This one file is what the folder row counts: the detail text of alpha has to end in 1.
    writeFile(b.folder + "/alpha/one.py", "");
    // A name with a leading dot must not get a row; the list expected below leaves it out.
    writeFile(b.folder + "/.hidden", "");
    {
        // ReadWrite opens the file without truncating it, so the 1536 bytes stay. The time can
        // only be set while the file is open, and the block closes it again before the folder is
        // listed.
        QFile file(b.folder + "/a.py");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 2, 3), QTime(21, 5, 7)), QFileDevice::FileModificationTime));
    }
    b.relist();

    // Folders come first, and within each group the order ignores case. Ordering by character code
    // would put Zeta before alpha and A.txt before a.py, as capitals have the lower codes.
    EXPECT_EQ(b.rowNames(), (QStringList{"alpha", "Zeta", "a.py", "A.txt", "b.py"}));
    EXPECT_EQ(b.table()->rectForRow({0, 0}).height(), DocumentTableView::rowHeight);

    kit::TableViewCell* file = b.cellNamed("a.py");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->textLabel()->text(), "a.py");
    EXPECT_EQ(file->detailTextLabel()->text(), QString::fromUtf8("2024/02/03 21:05:07  \u2022  1.5 KB"));
    EXPECT_EQ(file->accessoryType(), kit::TableViewCell::AccessoryType::None);
    EXPECT_TRUE(file->imageView()->image().has_value());

    kit::TableViewCell* folder = b.cellNamed("alpha");
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->detailTextLabel()->text().endsWith(QString::fromUtf8("  \u2022  1")));
    EXPECT_EQ(folder->accessoryType(), kit::TableViewCell::AccessoryType::DisclosureIndicator);
    EXPECT_EQ(b.browser->dataset().first().image, "doc_folder1");
}

// The file is written while the browser is already on screen, and relist() is deliberately not
// called: coming back into view alone has to bring up the new row.
TEST(Browser, EachAppearanceListsTheFolderAgain)
{
    Browser b;
    EXPECT_TRUE(b.rowNames().isEmpty());
    writeFile(b.folder + "/new.py", "");
    // Another screen comes over the browser and goes again.
    auto* other = new kit::ViewController;
    b.navigation->pushViewController(other, false);
    // The pop waits until the other screen is on top, so that the browser has really been covered
    // before it appears again.
    ASSERT_EVENTUALLY_EQ(b.navigation->topViewController(), other);
    b.navigation->popViewController(false);
    ASSERT_EVENTUALLY_EQ(b.rowNames(), QStringList{"new.py"});
    EXPECT_EQ(b.table()->numberOfRows(0), 1);
}

TEST(Browser, TappingAFolderPushesABrowserOfIt)
{
    Browser b;
    // Nothing creates the folder lesson beforehand, so this relies on writeFile making the parent
    // folder.
    writeFile(b.folder + "/lesson/step.py", "");
    b.relist();
    b.tapRow("lesson");
    // The root browser and the pushed one make a stack of two. The top controller is read only
    // after that, as before it would still be the root.
    ASSERT_EVENTUALLY_EQ(b.navigation->viewControllers().size(), 2);
    auto* pushed = qobject_cast<DocumentTableView*>(b.navigation->topViewController());
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->title(), "lesson");
    EXPECT_EQ(pushed->docPath(), b.folder + "/lesson");
    ASSERT_EVENTUALLY_EQ(pushed->dataset().size(), 1);
    EXPECT_EQ(pushed->dataset().first().name, "step.py");
    // A pushed browser has no iCloud button, only the add button.
    EXPECT_EQ(pushed->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_NE(pushed->navigationItem()->rightBarButtonItem(), nullptr);
}

TEST(Browser, UnpackingKeepsExistingFilesAddsTheMissingOnesAndRelists)
{
    Browser b;
    writeFile(b.folder + "/lesson/a.py", "mine\n");
    // The entries cover the different cases of a merge: a folder that exists already, a file whose
    // name is taken by other content, a file missing from an existing folder, and a file for the
    // top level.
    ASSERT_TRUE(makeZip(b.folder + "/lesson.zip", {{"lesson/", {}},
                                                   {"lesson/a.py", "from the archive\n"},
                                                   {"lesson/b.py", "new\n"},
                                                   {"c.py", "top\n"}}));
    b.relist();
    b.tapRow("lesson.zip");
    // c.py exists only in the archive, so its row shows that the unpacking has come that far and
    // that the folder was listed again. The files are read only after this wait.
    ASSERT_EVENTUALLY(b.rowNames().contains("c.py"));
    EXPECT_EQ(readFile(b.folder + "/lesson/a.py"), "mine\n");
    EXPECT_EQ(readFile(b.folder + "/lesson/b.py"), "new\n");
    EXPECT_EQ(readFile(b.folder + "/c.py"), "top\n");
    EXPECT_EQ(b.browser->presentedViewController(), nullptr);
    // The tapped row must not stay selected once the archive is unpacked.
    EXPECT_FALSE(b.table()->indexPathForSelectedRow().has_value());
}

TEST(Browser, AnArchiveEntryNeverEscapesTheFolder)
{
    Browser b;
    // The browser's folder lies directly inside the scratch folder, so "../evil.py" taken from
    // there would land at exactly this path.
    const QString outside = b.scratch.path() + "/evil.py";
    // The harmless entry comes first, so the archive is readable and has usable content; the alert
    // is owed to the second entry. Whether ok.py is written is left open here.
    ASSERT_TRUE(makeZip(b.folder + "/bad.zip", {{"ok.py", "fine\n"}, {"../evil.py", "escaped\n"}}));
    b.relist();
    b.tapRow("bad.zip");
    kit::AlertController* alert = b.waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), text("code_tip"));
    EXPECT_FALSE(alert->message().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(outside));
    // Listing the scratch folder also catches a file that escaped under some other name, which the
    // check of the one path would miss.
    EXPECT_EQ(namesIn(b.scratch.path()), QStringList{"folder"});
    b.tapAlertButton(alert, text("code_ok"));
}

// The progress the browser's title shows while an archive unpacks, or empty.
QString unpackProgressShown(DocumentTableView* browser)
{
    // qobject_cast gives null both for no title view and for one that is not a QLabel, so either
    // case reads as no progress.
    auto* label = qobject_cast<QLabel*>(browser->navigationItem()->titleView());
    return label ? label->text() : QString();
}

TEST(Browser, UnpackingRunsBesideTheWindowShowingProgressAndRelistsWhenDone)
{
    Browser b;
    QList<QPair<QString, QByteArray>> entries;
    // The archive gets no entry for the folder many itself, so unpacking has to create it from the
    // paths of these files.
    for (int i = 0; i < 100; ++i)
        entries.append({QString("many/%1.txt").arg(i), {}});
    // 48 << 20 is 50,331,648 bytes, enough work for the progress to be seen while it runs. As the
    // last entry, its row also serves as the sign that the unpacking is done.
    entries.append({"big.bin", QByteArray(48 << 20, '\0')});
    ASSERT_TRUE(makeZip(b.folder + "/big.zip", entries));
    b.relist();

    // The timer fires only when the event loop turns. If the tap unpacked the whole archive before
    // returning, the loop would get no turn meanwhile and the count would stay at zero.
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    clock.start(5);
    b.tapRow("big.zip");
    QStringList progressSeen;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The title is sampled each time the condition is checked, so single percentages can
            // be missed. Each distinct text is kept once in order of appearance, which makes
            // first() the earliest one seen.
            const QString shown = unpackProgressShown(b.browser);
            if (!shown.isEmpty() && !progressSeen.contains(shown))
                progressSeen << shown;
            return b.rowNames().contains("big.bin");
        },
        60000));
    const int ticksWhileUnpacking = ticks;
    clock.stop();

    ASSERT_FALSE(progressSeen.isEmpty()) << "no progress shown while unpacking";
    // Only the two ends of the text are fixed, the label with the archive's name and the percent
    // sign, since the number caught first depends on timing.
    EXPECT_TRUE(progressSeen.first().startsWith(text("code_unpacking") + " big.zip ")) << progressSeen.first().toStdString();
    EXPECT_TRUE(progressSeen.first().endsWith("%"));
    EXPECT_GT(ticksWhileUnpacking, 0) << "the window's event loop stood still";
    // Once the rows are listed again, the progress label has to be gone from the title.
    EXPECT_EQ(unpackProgressShown(b.browser), QString());
    EXPECT_EQ(QFileInfo(b.folder + "/big.bin").size(), 48 << 20);
    EXPECT_EQ(QDir(b.folder + "/many").entryList(QDir::Files).size(), 100);
    EXPECT_TRUE(b.rowNames().contains("many"));
    EXPECT_EQ(b.browser->presentedViewController(), nullptr);
}

TEST(Browser, AnArchiveThatWouldNotFitTheDiskIsRefusedWithItsReason)
{
    Browser b;
    // This is 4,294,967,040, a little below the largest 32-bit value. A zip size field holding
    // 0xFFFFFFFF would instead mean that the real size is in a ZIP64 record.
    const quint32 declared = 0xFFFFFF00u;
    QList<QPair<QString, QByteArray>> entries;
    // The loop adds two entries more than the whole number of times the declared size fits the
    // free space, so their sum is larger than it. With 10,000,000,000 bytes free the division
    // gives 2, i runs from 0 to 3, and four entries declare 17,179,868,160 bytes.
    for (qint64 i = 0; i <= QStorageInfo(b.folder).bytesAvailable() / declared + 1; ++i)
        entries.append({QString("huge%1.bin").arg(i), "x"});
    ASSERT_TRUE(makeZip(b.folder + "/huge.zip", entries));
    // Each entry really holds one byte; only the sizes the archive states are raised. The refusal
    // can thus be tested without filling a disk.
    ASSERT_TRUE(testfiles::declareEntrySizes(b.folder + "/huge.zip", declared));
    b.relist();
    b.tapRow("huge.zip");
    kit::AlertController* alert = b.waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), text("code_tip"));
    EXPECT_TRUE(alert->message().contains("huge.zip") && alert->message().contains("free"))
        << alert->message().toStdString();
    b.tapAlertButton(alert, text("code_ok"));
    // The refusal has to come before anything is written: not even an empty first entry may be
    // left behind.
    EXPECT_EQ(namesIn(b.folder), QStringList{"huge.zip"});
    EXPECT_EQ(unpackProgressShown(b.browser), QString());
}

TEST(Browser, FilesThatAreNotZipArchivesShowTheExtractorsError)
{
    Browser b;
    // The .gz name leads the tap to the extractor, which finds no zip archive in these bytes.
    writeFile(b.folder + "/data.gz", QByteArray::fromHex("1f8b0800000000000003030000000000000000"));
    b.relist();
    b.tapRow("data.gz");
    kit::AlertController* alert = b.waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), text("code_tip"));
    // The wording is the extractor's own, so the test asks only that there is some.
    EXPECT_FALSE(alert->message().isEmpty());
    EXPECT_EQ(alert->actions().size(), 1);
    EXPECT_EQ(alert->actions().first().title(), text("code_ok"));
    b.tapAlertButton(alert, text("code_ok"));
    EXPECT_EQ(namesIn(b.folder), QStringList{"data.gz"});
}

// What a tap on a small file does, by its name and bytes.
struct OpenCase {
    // This becomes the last part of the test's name through the lambda at the end of the suite, so
    // it must be unique and consist of letters and digits.
    const char* name;
    const char* file;
    // A QByteArray made from a string literal ends at the first zero byte; bytes that contain
    // zeros have to be given another way, as pngBytes is.
    QByteArray bytes;
    enum { Preview, CodeScreen, OpenFail } outcome;
};

// The fixture holds no state; each case builds its own Browser with its own folder in the test
// body.
class OpeningFiles : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpeningFiles, PreviewCodeScreenOrFailure)
{
    const OpenCase c = GetParam();
    Browser b;
    const QString path = b.folder + "/" + QString::fromUtf8(c.file);
    writeFile(path, c.bytes);
    b.relist();
    b.tapRow(QString::fromUtf8(c.file));
    kit::ViewController* shown = b.waitForPresented();
    ASSERT_NE(shown, nullptr);
    // The outcomes differ in the type of the presented controller, so a wrong one shows up as a
    // null cast: a plain navigation container holds a preview, a PyNavThemeView holds a code
    // screen, and an alert stands alone.
    switch (c.outcome) {
    case OpenCase::Preview: {
        auto* container = qobject_cast<kit::NavigationController*>(shown);
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(qobject_cast<PyNavThemeView*>(shown), nullptr); // a plain container
        auto* preview = qobject_cast<PyWebView*>(container->topViewController());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->path(), path);
        EXPECT_EQ(preview->title(), QString::fromUtf8(c.file));
        break;
    }
    case OpenCase::CodeScreen: {
        auto* container = qobject_cast<PyNavThemeView*>(shown);
        ASSERT_NE(container, nullptr);
        auto* screen = qobject_cast<PyCodeView*>(container->topViewController());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->docpath(), path);
        EXPECT_EQ(screen->docView(), b.browser);
        // The title is the file name followed by a blank and a small down-pointing triangle.
        EXPECT_EQ(screen->title(), QString::fromUtf8(c.file) + QString::fromUtf8(" \u25BE"));
        // The text is waited for, as it need not be in the editor yet when the screen is
        // presented. Comparing it with the bytes read as UTF-8 also covers the letters outside
        // ASCII.
        ASSERT_EVENTUALLY_EQ(screen->editorView()->textView()->text(), QString::fromUtf8(c.bytes));
        break;
    }
    case OpenCase::OpenFail: {
        auto* alert = qobject_cast<kit::AlertController*>(shown);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), text("code_tip"));
        EXPECT_EQ(alert->message(), "open file fail!");
        EXPECT_EQ(alert->actions().size(), 1);
        b.tapAlertButton(alert, text("code_ok"));
        EXPECT_FALSE(b.table()->indexPathForSelectedRow().has_value());
        break;
    }
    }
    shown->dismiss(false);
    EXPECT_TRUE(b.waitUntilNothingPresented());
}

// A named pipe in the folder (a script may make one) is no script: a tap says so, where reading it
// waited for a writer for ever and the window froze.
TEST(Browser, TappingANamedPipeGivesTheOpenFailNotice)
{
    Browser b;
    // The .py ending makes the pipe look like a script by name, so only a check of the file's kind
    // can keep it from being read. mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo(QFile::encodeName(b.folder + "/pipe.py").constData(), 0644), 0);
    b.relist();
    b.tapRow("pipe.py");
    kit::AlertController* alert = b.waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "open file fail!");
    b.tapAlertButton(alert, text("code_ok"));
    EXPECT_TRUE(b.waitUntilNothingPresented());
}

// Given as hex because the data contains zero bytes. These sixteen bytes are no complete picture;
// the case checks which screen opens, not what it draws.
const QByteArray pngBytes = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");

INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningFiles,
    ::testing::Values(OpenCase{"SmallPngIsPreviewed", "photo.png", pngBytes, OpenCase::Preview},
                      OpenCase{"UpperCasePngIsNotPreviewedAndNotText", "photo.PNG", pngBytes, OpenCase::OpenFail},
                      OpenCase{"HtmlIsPreviewed", "page.html", "<p>hi</p>", OpenCase::Preview},
                      OpenCase{"Utf8ScriptOpensItsCodeScreen", "script.py", "print('h\xC3\xA9')\n", OpenCase::CodeScreen},
                      OpenCase{"NameWithQuotesBlanksAndLetters", "it's a \"t\\est\" \xC3\xA9t\xC3\xA9.py", "x = 1\n",
                               OpenCase::CodeScreen},
                      OpenCase{"FileWithoutExtensionOpensAsText", "notes", "plain\n", OpenCase::CodeScreen},
                      OpenCase{"InvalidUtf8Fails", "latin.py", "caf\xE9\n", OpenCase::OpenFail}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Browser, AFileLargerThanOneMebibyteIsPreviewed)
{
    Browser b;
    // 1048577 is 1024 * 1024 + 1, the first size above one mebibyte. The content is plain ASCII
    // and would open as text, so the size alone has to lead to the preview.
    writeFile(b.folder + "/big.csv", QByteArray(1048577, 'a'));
    b.relist();
    b.tapRow("big.csv");
    auto* container = qobject_cast<kit::NavigationController*>(b.waitForPresented());
    ASSERT_NE(container, nullptr);
    EXPECT_NE(qobject_cast<PyWebView*>(container->topViewController()), nullptr);
    container->dismiss(false);
    EXPECT_TRUE(b.waitUntilNothingPresented());
}

TEST(Browser, TappingAScriptTwiceShowsTheSameCodeScreen)
{
    Browser b;
    writeFile(b.folder + "/again.py", "print('again')\n");
    b.relist();
    b.tapRow("again.py");
    auto* first = qobject_cast<PyNavThemeView*>(b.waitForPresented());
    ASSERT_NE(first, nullptr);
    // The QPointer turns null if the screen is deleted, so the comparison after the second tap
    // cannot succeed on a stale address.
    QPointer<PyCodeView> screen = qobject_cast<PyCodeView*>(first->topViewController());
    ASSERT_FALSE(screen.isNull());
    screen->doBack();
    ASSERT_TRUE(b.waitUntilNothingPresented());

    b.tapRow("again.py");
    auto* second = qobject_cast<PyNavThemeView*>(b.waitForPresented());
    ASSERT_NE(second, nullptr);
    // Only the code screen has to be the same object; the container around it may be a new one.
    EXPECT_EQ(second->topViewController(), screen.data());
    EXPECT_EQ(CodeUtils::shard().itemList().first(), screen.data());
    screen->doBack();
    EXPECT_TRUE(b.waitUntilNothingPresented());
}

TEST(Browser, SwipeShowsDeleteAtTheEdgeAndRenameBesideIt)
{
    Browser b;
    writeFile(b.folder + "/a.py", "");
    b.relist();
    // The buttons come in the order of the actions, not from left to right: Delete is at index 0
    // yet has the larger x, which puts it at the right edge.
    const QList<QPushButton*> buttons = b.swipeRow("a.py");
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), text("code_delete"));
    EXPECT_EQ(buttons[1]->text(), text("code_rename"));
    EXPECT_GT(buttons[0]->x(), buttons[1]->x());
    auto* strip = b.table()->findChild<kit::TableViewRowActionsView*>();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->actions()[0].backgroundColor(), kit::Color::srgb(1.0, 59 / 255.0, 48 / 255.0));
    EXPECT_EQ(strip->actions()[1].backgroundColor(), kit::Color::srgb(1.0, 149 / 255.0, 0.0));

    // Delete asks first, then the file goes and the row with it.
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    kit::AlertController* question = b.waitForAlert();
    ASSERT_NE(question, nullptr);
    // The question is put together from the confirming text, the word for a file and the name with
    // a question mark.
    EXPECT_EQ(question->message(), text("code_confirm_delete") + text("code_file") + "a.py?");
    b.tapAlertButton(question, text("code_ok"));
    ASSERT_EVENTUALLY(b.rowNames().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(b.folder + "/a.py"));
}

TEST(Browser, AddMenuListsNewFolderNewFileImportAndCancel)
{
    Browser b;
    kit::BarButtonItem* add = b.browser->navigationItem()->rightBarButtonItem();
    ASSERT_NE(add, nullptr);
    ASSERT_NE(add->view(), nullptr);
    // The click goes to the button's real view, so the link from the bar item to the menu is
    // tested as well.
    QTest::mouseClick(add->view(), Qt::LeftButton);
    kit::AlertController* sheet = b.waitForAlert();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->preferredStyle(), kit::AlertController::Style::ActionSheet);
    QStringList titles;
    for (const kit::AlertAction& action : sheet->actions())
        titles << action.title();
    // "iCloud" is the same in every language and has no key; importThroughPicker finds the import
    // action by this title.
    EXPECT_EQ(titles, (QStringList{text("code_new_dir"), text("code_new_file"), "iCloud", text("code_cancel")}));
    EXPECT_EQ(sheet->actions().last().style(), kit::AlertAction::Style::Cancel);
    ASSERT_NE(sheet->popoverPresentationController(), nullptr);
    // A sheet shown as a popover needs an anchor, and here it has to be the add button itself.
    EXPECT_EQ(sheet->popoverPresentationController()->barButtonItem(), add);
    b.tapAlertButton(sheet, text("code_cancel"));
    EXPECT_TRUE(b.waitUntilNothingPresented());
}

// Picks files in the import picker as a user does: opens it from the add menu, types the names
// into its file name field and presses Import.
void importThroughPicker(Browser& b, const QString& sourceFolder, const QStringList& names)
{
    b.chooseFromAddMenu("iCloud");
    auto* picker = qobject_cast<kit::DocumentPickerViewController*>(b.waitForPresented());
    // A failed ASSERT leaves only this helper, not the test that called it, and it compiles only
    // in a function returning void.
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->allowsMultipleSelection());
    EXPECT_EQ(picker->documentTypes(), DocumentTableView::importDocumentTypes());
    QFileDialog* dialog = picker->fileDialog();
    // The names typed below carry no path, so the dialog has to stand in the source folder before
    // they are accepted.
    dialog->setDirectory(sourceFolder);
    // Qt gives the field this object name in its own dialog; a native one would have no such
    // child.
    auto* nameField = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(nameField, nullptr);
    QStringList quoted;
    for (const QString& name : names)
        quoted << "\"" + name + "\"";
    // One name is typed as it is. Several are quoted and separated by blanks, as in "notes"
    // "a.py", the form in which QFileDialog reads more than one file.
    nameField->setText(names.size() == 1 ? names.first() : quoted.join(' '));
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(b.waitUntilNothingPresented());
}

TEST(Browser, ImportingBesideTakenNamesNumbersTheCopy)
{
    Browser b;
    const QString source = b.scratch.path() + "/picked";
    writeFile(source + "/a.py", "picked a\n");
    writeFile(source + "/notes", "picked notes\n");
    writeFile(b.folder + "/a.py", "mine\n");
    writeFile(b.folder + "/a_1.py", "mine too\n");
    b.relist();

    // a.py and a_1.py are both taken, so the first free number is 2. Neither existing file may
    // change.
    importThroughPicker(b, source, {"a.py"});
    ASSERT_EVENTUALLY(b.rowNames().contains("a_2.py"));
    EXPECT_EQ(readFile(b.folder + "/a_2.py"), "picked a\n");
    EXPECT_EQ(readFile(b.folder + "/a.py"), "mine\n");
    EXPECT_EQ(readFile(b.folder + "/a_1.py"), "mine too\n");

    // Two at once: both come, and a name without extension gets its number at the end.
    writeFile(b.folder + "/notes", "mine\n");
    importThroughPicker(b, source, {"notes", "a.py"});
    // By now a_2.py is taken as well, so the same picked file becomes a_3.py. Both rows are
    // awaited, as one alone would not show that the second file came too.
    ASSERT_EVENTUALLY(b.rowNames().contains("notes_1") && b.rowNames().contains("a_3.py"));
    EXPECT_EQ(readFile(b.folder + "/notes_1"), "picked notes\n");
    EXPECT_EQ(readFile(source + "/a.py"), "picked a\n"); // the picked file stays where it was
}

TEST(Browser, ImportingAFolderCopiesItsContentUnderAFreeName)
{
    Browser b;
    const QString picked = b.scratch.path() + "/Doc.rtfd";
    writeFile(picked + "/TXT.rtf", "rtf");
    // An empty folder is enough to take the name. The copy is expected as Doc_1: the number
    // follows the base name and the ending .rtfd is dropped.
    QDir().mkpath(b.folder + "/Doc.rtfd");
    // The picker's callback is called directly, without a picker. No wait follows, so copying and
    // listing must both be done when it returns.
    b.browser->documentPickerDidPickDocuments(nullptr, {QUrl::fromLocalFile(picked)});
    EXPECT_EQ(readFile(b.folder + "/Doc_1/TXT.rtf"), "rtf");
    EXPECT_TRUE(b.rowNames().contains("Doc_1"));
}

TEST(Browser, TwoQuickTapsOnAScriptPresentItsCodeScreenOnce)
{
    Browser b;
    writeFile(b.folder + "/quick.py", "print('quick')\n");
    b.relist();
    b.tapRow("quick.py");
    // The second tap comes before the test waits for the first presentation, so it falls into the
    // time when the code screen is still on its way.
    b.tapRow("quick.py");
    auto* container = qobject_cast<PyNavThemeView*>(b.waitForPresented());
    ASSERT_NE(container, nullptr);
    // Nothing signals that a second presentation will not come, so a short pause gives a late one
    // time to show itself.
    QTest::qWait(100);
    EXPECT_EQ(b.browser->presentedViewController(), container);
    EXPECT_EQ(container->presentedViewController(), nullptr);
    auto* screen = qobject_cast<PyCodeView*>(container->topViewController());
    ASSERT_NE(screen, nullptr);
    // The screen is reused for the same file, so a second container would have taken it away from
    // the first; it must still belong to the one presented.
    EXPECT_EQ(screen->navigationController(), container);
    screen->doBack();
    EXPECT_TRUE(b.waitUntilNothingPresented());
}
