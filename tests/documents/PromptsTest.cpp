// The file prompts of the browser, driven through the add menu and the row actions: default names,
// what the user types, the notices, and what ends up on disk.
#include "BrowserHarness.h"
#include "Doc/AlertUtils.h"
#include "TestWait.h"

using namespace documentstest;

// Drives the browser's prompts for creating, renaming and deleting, and checks the alerts they
// raise as well as what is left on disk. Apart from the default-name test, which calls the name
// function directly, a test builds its own Browser, fills its folder, opens a prompt, waits for
// the alert, types and taps a button. The outcome is then read from the next alert, the listed
// rows or the files themselves. Files written straight to disk are followed by a relist where the
// rows have to show them first. The parameterised tests take their input from the case structs,
// whose first field becomes the test's name.
struct DefaultNameCase {
    const char* name;
    QStringList existing; // names in the folder; a trailing "/" makes a folder
    // The kind of item being asked for. What stands in the way may be of the other kind, as in
    // AFileNamedFolderCounts.
    bool isDir;
    const char* expected;
};

class DefaultNames : public ::testing::TestWithParam<DefaultNameCase> {};

TEST_P(DefaultNames, FirstFreeNameWhateverKindIsInTheWay)
{
    const DefaultNameCase c = GetParam();
    QTemporaryDir dir;
    // Fills the folder with the taken names. With an empty list nothing is in the way, and the
    // bare default name is expected.
    for (const QString& name : c.existing) {
        if (name.endsWith('/'))
            QDir().mkpath(dir.path() + "/" + name);
        else
            writeFile(dir.path() + "/" + name, "");
    }
    EXPECT_EQ(AlertUtils::getNewFileName(c.isDir, dir.path()), QString::fromUtf8(c.expected));
}

// A number is added only when the bare name is taken: with Folder1 alone present the answer is
// still Folder, and with Folder and Folder1 it is Folder2. For a script the number goes before the
// extension, so Untitled.py is followed by Untitled1.py. The function at the end names the tests,
// and gtest needs those names to be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultNames,
    ::testing::Values(DefaultNameCase{"EmptyFolder", {}, true, "Folder"},
                      DefaultNameCase{"FolderAndFolder1Taken", {"Folder/", "Folder1/"}, true, "Folder2"},
                      DefaultNameCase{"OnlyFolder1Taken", {"Folder1/"}, true, "Folder"},
                      DefaultNameCase{"AFileNamedFolderCounts", {"Folder"}, true, "Folder1"},
                      DefaultNameCase{"NewFile", {}, false, "Untitled.py"},
                      DefaultNameCase{"UntitledTaken", {"Untitled.py"}, false, "Untitled1.py"},
                      DefaultNameCase{"FolderNamedUntitledCounts", {"Untitled.py/", "Untitled1.py"}, false,
                                      "Untitled2.py"}),
    [](const auto& info) { return std::string(info.param.name); });

// One confirmed prompt of the add menu: what the user typed, and what must be there afterwards.
struct CreateCase {
    const char* name;
    const char* menuKey;   // "code_new_dir" or "code_new_file"
    const char* typed;
    const char* created;   // path created inside the folder
    // The kind expected at the created path. For a nested path such as x/y it describes the last
    // part, y.
    bool folder;
};

class CreatePrompts : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreatePrompts, CreateWhatWasTypedOrTheDefault)
{
    const CreateCase c = GetParam();
    Browser b;
    // Takes the first default script name, so the file prompt has to offer Untitled1.py. The
    // folder default is not affected and stays Folder.
    writeFile(b.folder + "/Untitled.py", "taken");
    b.relist();
    b.chooseFromAddMenu(text(c.menuKey));
    kit::AlertController* prompt = b.waitForAlert();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->title(), text("code_tip"));
    // Wrapping the key in QByteArray compares the characters; == between two const char pointers
    // would compare addresses.
    const bool isDir = QByteArray(c.menuKey) == "code_new_dir";
    EXPECT_EQ(prompt->message(), text(isDir ? "code_input_folder" : "code_input_file"));
    ASSERT_EQ(prompt->textFields().size(), 1);
    // The default is offered only as the placeholder while the field itself starts empty. That is
    // why confirming without typing has to fall back to the placeholder's name.
    EXPECT_EQ(prompt->textFields().first()->text(), "");
    EXPECT_EQ(prompt->textFields().first()->placeholder(), isDir ? "Folder" : "Untitled1.py");
    Browser::typeInto(prompt, QString::fromUtf8(c.typed));
    b.tapAlertButton(prompt, text("code_ok"));

    const QString created = b.folder + "/" + QString::fromUtf8(c.created);
    // Nothing below makes sense before the path exists, so the test waits for it and stops here if
    // it never appears.
    ASSERT_EVENTUALLY(QFileInfo::exists(created));
    EXPECT_EQ(QFileInfo(created).isDir(), c.folder);
    if (!c.folder) // a new script is the template
        EXPECT_EQ(readFile(created), readFile(QStringLiteral(TIDEWELL_BUNDLE_DIR "/Untitled.py")));
    // The browser lists one level, so only the first part of a nested path can be a row: x/y is
    // looked up as x, and a..b/.c as a..b.
    const QString top = QString::fromUtf8(c.created).section('/', 0, 0);
    EXPECT_TRUE(b.rowNames().contains(top)) << b.rowNames().join(", ").toStdString();
    // A successful creation ends without a further alert, so nothing may be presented any more.
    EXPECT_EQ(b.browser->presentedViewController(), nullptr);
}

// Blanks are trimmed at both ends only: "  data  " becomes data, while "-v my file..py" keeps its
// inner blanks. Two dots inside a longer name are ordinary characters, and a slash in a folder
// name creates the folders along the path. A typed script name is used as it stands, so notes does
// not become notes.py.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreatePrompts,
    ::testing::Values(CreateCase{"EmptyFieldGivesTheDefaultFolder", "code_new_dir", "", "Folder", true},
                      CreateCase{"BlanksGiveTheDefaultFolder", "code_new_dir", "   \t ", "Folder", true},
                      CreateCase{"TypedNameIsTrimmed", "code_new_dir", "  data  ", "data", true},
                      CreateCase{"SlashMakesNestedFolders", "code_new_dir", "x/y", "x/y", true},
                      CreateCase{"EmptyFieldGivesTheDefaultScript", "code_new_file", "", "Untitled1.py", false},
                      CreateCase{"NoExtensionIsAdded", "code_new_file", "notes", "notes", false},
                      CreateCase{"NonAsciiName", "code_new_file", "数据 é.py", "数据 é.py", false},
                      CreateCase{"LeadingDashAndInnerBlanks", "code_new_file", "-v my file..py", "-v my file..py", false},
                      CreateCase{"DotsInsideAFolderName", "code_new_dir", "a..b/.c", "a..b/.c", true}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Asks for a new file named like the folder "lib" there; the notice that the name is taken.
kit::AlertController* newFileOverAFolder(Browser& b)
{
    // The name is taken by a folder although a file will be asked for, so the callers also see
    // that the kinds share one set of names.
    QDir().mkpath(b.folder + "/lib");
    b.relist();
    b.chooseFromAddMenu(text("code_new_file"));
    kit::AlertController* prompt = b.waitForAlert();
    // The ASSERT macros need a function that returns void, so a missing prompt is handed back as
    // null and the callers assert on the result.
    if (!prompt)
        return nullptr;
    Browser::typeInto(prompt, "lib");
    b.tapAlertButton(prompt, text("code_ok"));
    return b.waitForAlert();
}

} // namespace

TEST(Prompts, NewFileOverAFolderShowsTheExistsNoticeWithTheFileWord)
{
    Browser b;
    kit::AlertController* notice = newFileOverAFolder(b);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title(), text("code_tip"));
    // The word in the message follows the kind that was asked for, a file, and not the folder that
    // is in the way.
    EXPECT_EQ(notice->message(), text("code_file") + "lib" + text("code_already_exists"));
    ASSERT_EQ(notice->actions().size(), 1);
    b.tapAlertButton(notice, text("code_ok"));
    // The folder must still be one after the refusal, neither replaced nor removed.
    EXPECT_TRUE(QFileInfo(b.folder + "/lib").isDir());
}

// A notice with only its OK button closes from the keyboard as a desktop dialog does.
TEST(Prompts, EscapeAndReturnCloseTheNotice)
{
    // A new browser for each key, because the first key has already closed its notice and left the
    // folder lib behind.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        // Both passes run the same lines, so the key is added to failure messages to tell them
        // apart.
        SCOPED_TRACE(key);
        Browser b;
        kit::AlertController* notice = newFileOverAFolder(b);
        ASSERT_NE(notice, nullptr);
        ASSERT_EQ(notice->actions().size(), 1);
        // The keyboard is the notice's once it has come up.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // There may be no focus widget while the notice is still coming up, hence the null
            // check. Focus may rest on the notice's view itself or on a widget inside it, and
            // either will do.
            QWidget* focus = QApplication::focusWidget();
            return focus && (focus == notice->view() || notice->view()->isAncestorOf(focus));
        }));
        // The key goes to whatever widget holds the focus, as it would from a real keyboard, so
        // the test also depends on the notice having taken the focus.
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_TRUE(b.waitUntilNothingPresented());
    }
}

TEST(Prompts, DefaultNameTakenWhileThePromptIsOpenShowsTheNotice)
{
    Browser b;
    b.chooseFromAddMenu(text("code_new_dir"));
    kit::AlertController* prompt = b.waitForAlert();
    ASSERT_NE(prompt, nullptr);
    // The prompt opened while the name Folder was free. Taking that name now means that confirming
    // the empty field runs into a default that was valid a moment ago.
    writeFile(b.folder + "/Folder", "appeared meanwhile");
    b.tapAlertButton(prompt, text("code_ok"));
    kit::AlertController* notice = b.waitForAlert();
    ASSERT_NE(notice, nullptr);
    // A file is in the way, but the message says folder because a folder was asked for.
    EXPECT_EQ(notice->message(), text("code_folder") + "Folder" + text("code_already_exists"));
    b.tapAlertButton(notice, text("code_ok"));
    // The unchanged content shows that the file which appeared in between was not overwritten.
    EXPECT_EQ(readFile(b.folder + "/Folder"), "appeared meanwhile");
}

TEST(Prompts, CancelCreatesNothing)
{
    Browser b;
    b.chooseFromAddMenu(text("code_new_dir"));
    kit::AlertController* prompt = b.waitForAlert();
    ASSERT_NE(prompt, nullptr);
    // A name is typed before cancelling, so the test would notice if the text were acted on
    // regardless of the button.
    Browser::typeInto(prompt, "kept out");
    b.tapAlertButton(prompt, text("code_cancel"));
    EXPECT_TRUE(b.waitUntilNothingPresented());
    // The folder started empty, so any name found here would have been made by the cancelled
    // prompt.
    EXPECT_TRUE(namesIn(b.folder).isEmpty());
}

TEST(Prompts, FailedCreationShowsThePrefixedError)
{
    Browser b;
    writeFile(b.folder + "/plain", "a file");
    b.relist();
    b.chooseFromAddMenu(text("code_new_dir"));
    kit::AlertController* prompt = b.waitForAlert();
    ASSERT_NE(prompt, nullptr);
    Browser::typeInto(prompt, "plain/inner"); // a folder cannot be made inside a file
    b.tapAlertButton(prompt, text("code_ok"));
    kit::AlertController* notice = b.waitForAlert();
    ASSERT_NE(notice, nullptr);
    // The prefix ends in a fullwidth colon, U+FF1A. The size check after it demands that some
    // reason follows the prefix, without fixing its wording.
    EXPECT_TRUE(notice->message().startsWith(QString::fromUtf8("Create Folder Fail\uFF1A")));
    EXPECT_GT(notice->message().size(), QString::fromUtf8("Create Folder Fail\uFF1A").size());
    b.tapAlertButton(notice, text("code_ok"));
    // The failed attempt must leave the listing as it was, with only the file that blocked it.
    EXPECT_EQ(b.rowNames(), QStringList{"plain"});
}

// Renames through the row's swipe action.
struct RenameCase {
    const char* name;
    const char* typed;     // replaces the field's text
    const char* noticeFor; // the name the exists notice names, or "" for none
    // Compared with the names on disk and with the rows, so the names have to be given in listing
    // order.
    QStringList after;     // the folder's names afterwards
};

class RenamePrompts : public ::testing::TestWithParam<RenameCase> {};

TEST_P(RenamePrompts, RenameOrLeaveAsItWas)
{
    const RenameCase c = GetParam();
    Browser b;
    writeFile(b.folder + "/a.py", "a\n");
    writeFile(b.folder + "/b.py", "b\n");
    b.relist();
    // The row offers two buttons: the second opens the rename prompt, and the first is the one the
    // delete test uses.
    const QList<QPushButton*> buttons = b.swipeRow("a.py");
    ASSERT_EQ(buttons.size(), 2);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    kit::AlertController* prompt = b.waitForAlert();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->message(), "");
    ASSERT_EQ(prompt->textFields().size(), 1);
    // Unlike the create prompts, this one starts with the current name in the field and repeats it
    // as the placeholder.
    EXPECT_EQ(prompt->textFields().first()->text(), "a.py");
    EXPECT_EQ(prompt->textFields().first()->placeholder(), "a.py");
    // The field already holds a.py, so the last argument asks for that text to be replaced;
    // otherwise c.py would be mixed with the old name.
    Browser::typeInto(prompt, QString::fromUtf8(c.typed), true);
    b.tapAlertButton(prompt, text("code_ok"));
    // Tests the first character: an empty string starts with its terminating zero and so means
    // that no notice is expected.
    if (*c.noticeFor) {
        kit::AlertController* notice = b.waitForAlert();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->message(), text("code_file") + QString::fromUtf8(c.noticeFor) + text("code_already_exists"));
        b.tapAlertButton(notice, text("code_ok"));
    } else {
        // Lets pending events run first, so that a notice queued by the tap would have come up
        // before the check that there is none.
        QCoreApplication::processEvents();
        EXPECT_EQ(b.browser->presentedViewController(), nullptr);
    }
    // The disk is compared at once, while the rows are waited for because the list may catch up
    // later.
    EXPECT_EQ(namesIn(b.folder), c.after);
    ASSERT_EVENTUALLY_EQ(b.rowNames(), c.after);
}

// Typing a.py for a.py is no conflict although the name exists, and blanks alone count as no
// change; both end without a notice. Only b.py, the name of a different item, brings one up, and
// then both files stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenamePrompts,
    ::testing::Values(RenameCase{"NewName", "c.py", "", {"b.py", "c.py"}},
                      RenameCase{"TrimmedNewName", "  c.py ", "", {"b.py", "c.py"}},
                      RenameCase{"SameNameChangesNothing", "a.py", "", {"a.py", "b.py"}},
                      RenameCase{"BlankChangesNothing", "   ", "", {"a.py", "b.py"}},
                      RenameCase{"OntoAnExistingName", "b.py", "b.py", {"a.py", "b.py"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Prompts, RenameKeepsTheContent)
{
    Browser b;
    writeFile(b.folder + "/old.py", "keep me\n");
    b.relist();
    // Opens the prompt directly instead of through the row's button. The flag states that the item
    // is a file.
    AlertUtils::AlertUpdateFile(b.browser, false, "old.py");
    kit::AlertController* prompt = b.waitForAlert();
    ASSERT_NE(prompt, nullptr);
    Browser::typeInto(prompt, "new.py", true);
    b.tapAlertButton(prompt, text("code_ok"));
    ASSERT_EVENTUALLY_EQ(b.rowNames(), QStringList{"new.py"});
    EXPECT_EQ(readFile(b.folder + "/new.py"), "keep me\n");
}

TEST(Prompts, DeletingAFolderRemovesItsWholeContent)
{
    Browser b;
    writeFile(b.folder + "/Folder1/deep/x.py", "x");
    // A hidden file is included because a deletion that went only by the visible entries would
    // leave it behind, and the folder could then not be removed.
    writeFile(b.folder + "/Folder1/.hidden", "h");
    writeFile(b.folder + "/other.py", "o");
    b.relist();
    const QList<QPushButton*> buttons = b.swipeRow("Folder1");
    ASSERT_EQ(buttons.size(), 2);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    kit::AlertController* question = b.waitForAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->title(), text("code_tip"));
    // The question is put together from the confirm text, the word for a folder and the name with
    // a question mark, so here it ends in Folder1?.
    EXPECT_EQ(question->message(), text("code_confirm_delete") + text("code_folder") + "Folder1?");
    b.tapAlertButton(question, text("code_ok"));
    ASSERT_EVENTUALLY_EQ(b.rowNames(), QStringList{"other.py"});
    EXPECT_FALSE(QFileInfo::exists(b.folder + "/Folder1"));
}

TEST(Prompts, DeletingALinkLeavesWhatItLeadsTo)
{
    Browser b;
    // The target lies in the scratch folder next to the browser's own folder, where only following
    // the link could reach it.
    const QString target = b.scratch.path() + "/kept";
    writeFile(target + "/precious.py", "p");
    ASSERT_TRUE(QFile::link(target, b.folder + "/link"));
    b.relist();
    // The flag is true because a link to a folder counts as a folder. This is the risky case,
    // since deleting a folder takes its content along.
    AlertUtils::AlertDeleteFile(b.browser, true, "link");
    kit::AlertController* question = b.waitForAlert();
    ASSERT_NE(question, nullptr);
    b.tapAlertButton(question, text("code_ok"));
    ASSERT_EVENTUALLY(b.rowNames().isEmpty());
    // The link's row is gone by now, so reading the target shows that only the link was removed.
    EXPECT_EQ(readFile(target + "/precious.py"), "p");
}

TEST(Prompts, DeletingAnItemThatIsAlreadyGoneShowsANotice)
{
    Browser b;
    writeFile(b.folder + "/a.py", "a");
    b.relist();
    AlertUtils::AlertDeleteFile(b.browser, false, "a.py");
    kit::AlertController* question = b.waitForAlert();
    ASSERT_NE(question, nullptr);
    QFile::remove(b.folder + "/a.py"); // another program removes it meanwhile
    b.tapAlertButton(question, text("code_ok"));
    kit::AlertController* notice = b.waitForAlert();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title(), text("code_tip"));
    // The expected text is taken from the standard library's message for a missing file, so the
    // test does not depend on how the platform words it.
    EXPECT_EQ(notice->message(), QString::fromStdString(std::make_error_code(std::errc::no_such_file_or_directory).message()));
    ASSERT_EQ(notice->actions().size(), 1);
    b.tapAlertButton(notice, text("code_ok"));
}

TEST(Prompts, CancelledDeleteKeepsTheFile)
{
    Browser b;
    writeFile(b.folder + "/a.py", "a");
    b.relist();
    AlertUtils::AlertDeleteFile(b.browser, false, "a.py");
    kit::AlertController* question = b.waitForAlert();
    ASSERT_NE(question, nullptr);
    b.tapAlertButton(question, text("code_cancel"));
    EXPECT_TRUE(b.waitUntilNothingPresented());
    // Closing the question is awaited first, so a deletion set off by the wrong button would have
    // had its chance to show.
    EXPECT_EQ(namesIn(b.folder), QStringList{"a.py"});
}

TEST(Prompts, RenamingAFolderKeepsItsContentAndOntoATakenNameShowsTheFolderWord)
{
    Browser b;
    writeFile(b.folder + "/lesson/step.py", "step\n");
    // An ordinary file holds the name, yet the notice is expected to use the folder word, because
    // the item being renamed is a folder.
    writeFile(b.folder + "/taken", "");
    b.relist();
    AlertUtils::AlertUpdateFile(b.browser, true, "lesson");
    kit::AlertController* prompt = b.waitForAlert();
    ASSERT_NE(prompt, nullptr);
    Browser::typeInto(prompt, "taken", true);
    b.tapAlertButton(prompt, text("code_ok"));
    kit::AlertController* notice = b.waitForAlert();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->message(), text("code_folder") + "taken" + text("code_already_exists"));
    b.tapAlertButton(notice, text("code_ok"));

    // The refused rename must have left lesson under its old name, otherwise this second prompt
    // would have nothing to rename.
    AlertUtils::AlertUpdateFile(b.browser, true, "lesson");
    prompt = b.waitForAlert();
    ASSERT_NE(prompt, nullptr);
    Browser::typeInto(prompt, "lesson 2 é", true);
    b.tapAlertButton(prompt, text("code_ok"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    ASSERT_EVENTUALLY_EQ(b.rowNames(), (QStringList{"lesson 2 é", "taken"}));
    EXPECT_EQ(readFile(b.folder + "/lesson 2 é/step.py"), "step\n");
}

// A typed name that would leave the folder, or is no name at all, is refused with a notice.
struct RefusedNameCase {
    const char* name;
    const char* prompt; // "code_new_dir", "code_new_file" or "rename"
    // A QString because two cases contain a NUL, at which a plain C string would end: x, NUL, y.py
    // would arrive as just x.
    QString typed;
};

class RefusedNames : public ::testing::TestWithParam<RefusedNameCase> {};

TEST_P(RefusedNames, ShowTheNoticeAndChangeNothing)
{
    const RefusedNameCase c = GetParam();
    Browser b;
    writeFile(b.folder + "/a.py", "a\n");
    b.relist();
    // Rename is reached through the row and has no entry in the add menu; the other two values
    // double as the keys of the menu's entries.
    if (QByteArray(c.prompt) == "rename") {
        const QList<QPushButton*> buttons = b.swipeRow("a.py");
        ASSERT_EQ(buttons.size(), 2);
        QTest::mouseClick(buttons[1], Qt::LeftButton);
    } else
        b.chooseFromAddMenu(text(c.prompt));
    kit::AlertController* prompt = b.waitForAlert();
    ASSERT_NE(prompt, nullptr);
    if (c.typed.contains(QChar(0))) // no key types a NUL; it comes pasted
        prompt->textFields().first()->setText(c.typed);
    else
        Browser::typeInto(prompt, c.typed, true);
    // Makes sure the field holds exactly the intended name, NUL included, so that a refusal is
    // caused by that name and not by something the field made of it.
    ASSERT_EQ(prompt->textFields().first()->text(), c.typed);
    b.tapAlertButton(prompt, text("code_ok"));
    kit::AlertController* notice = b.waitForAlert();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title(), text("code_tip"));
    EXPECT_EQ(notice->message(), text("code_invalid_name"));
    ASSERT_EQ(notice->actions().size(), 1);
    b.tapAlertButton(notice, text("code_ok"));
    EXPECT_EQ(namesIn(b.folder), QStringList{"a.py"});
    // The parent is checked as well, since a name such as ../out would land beside the folder,
    // where looking into the folder alone would miss it.
    EXPECT_EQ(namesIn(b.scratch.path()), QStringList{"folder"});
}

// In a/../../out the first two parts cancel out and the next one leaves the folder, so looking
// only at the start of the name would let it through. A slash is refused for scripts and renames
// even where the path stays inside, while the create cases above accept x/y for a folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedNames,
    ::testing::Values(RefusedNameCase{"NewFileUp", "code_new_file", "../x.py"},
                      RefusedNameCase{"NewFileWithSlash", "code_new_file", "sub/x.py"},
                      RefusedNameCase{"NewFileDot", "code_new_file", "."},
                      RefusedNameCase{"NewFileDotDot", "code_new_file", ".."},
                      RefusedNameCase{"NewFileNul", "code_new_file", QString("x") + QChar(0) + "y.py"},
                      RefusedNameCase{"NewFolderUp", "code_new_dir", "../out"},
                      RefusedNameCase{"NewFolderUpInside", "code_new_dir", "a/../../out"},
                      RefusedNameCase{"RenameUp", "rename", "../moved.py"},
                      RefusedNameCase{"RenameIntoSub", "rename", "sub/a.py"},
                      RefusedNameCase{"RenameDotDot", "rename", ".."},
                      RefusedNameCase{"RenameNul", "rename", QString("a") + QChar(0) + ".py"}),
    [](const auto& info) { return std::string(info.param.name); });
