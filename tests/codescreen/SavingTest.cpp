// What the code screen does when its file cannot take the text, was changed by another program, or
// has line breaks of its own.
#include "CodeScreenHarness.h"
#include "FileSizeLimit.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Python/PyRequests.h"

#include <QPushButton>
#include <optional>
#include <sys/stat.h>

namespace {

kit::TextView* innerOf(PyCodeView* screen)
{
    return screen->editorView()->textView()->textView();
}

// Types at the end of the editor's text, as the user does.
void typeAtEnd(PyCodeView* screen, const QString& text)
{
    kit::TextView* inner = innerOf(screen);
    ASSERT_TRUE(inner->becomeFirstResponder());
    QTest::keyClick(inner, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(inner, text);
}

kit::AlertController* alertOver(kit::ViewController* screen)
{
    kit::ViewController* top = screen->presentedViewController();
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return qobject_cast<kit::AlertController*>(top);
}

// Taps the alert's button with the given title.
void answer(kit::AlertController* alert, const QString& title)
{
    ASSERT_NE(alert, nullptr);
    const QList<kit::AlertAction> actions = alert->actions();
    for (int i = 0; i < actions.size(); ++i) {
        if (actions[i].title() == title) {
            QTest::mouseClick(alert->buttonForAction(i), Qt::LeftButton);
            return;
        }
    }
    FAIL() << "no button " << title.toStdString();
}

QString text(const char* key, const char* chinese)
{
    return kit::localizedString(QString::fromUtf8(key), QString::fromUtf8(chinese));
}

void expectSaveFailureAlert(kit::ViewController* over)
{
    kit::AlertController* alert = nullptr;
    ASSERT_TRUE(eventually([&] { return (alert = alertOver(over)) != nullptr; }));
    EXPECT_EQ(alert->title(), text("code_tip", "提示"));
    EXPECT_TRUE(alert->message().startsWith(text("code_save_fail", "文件保存失败："))) << alert->message().toStdString();
    EXPECT_GT(alert->message().size(), text("code_save_fail", "文件保存失败：").size() + 1) << "the reason is given";
    ASSERT_EQ(alert->actions().size(), 1);
    answer(alert, text("code_ok", "确定"));
    ASSERT_TRUE(eventually([&] { return alertOver(over) == nullptr; }));
}

QFileDevice::Permissions modeOf(const QString& path)
{
    return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

} // namespace

TEST(CodeScreenSaving, AFullDiskKeepsTheScriptAndIsShownOncePerFailure)
{
    ScreenWindow shown;
    QByteArray script;
    while (script.size() < 7 * 1024)
        script += "print('line of a seven kilobyte script')\n";
    PyCodeView* screen = shown.create("full.py", script);
    const QString path = screen->docpath();
    testing::internal::CaptureStdout();
    {
        FileSizeLimit full(4096);
        typeAtEnd(screen, "x = 1");
        expectSaveFailureAlert(screen);
        EXPECT_EQ(readFile(path), script);

        // More typing while the disk stays full: saved again, failing again, but no second alert.
        typeAtEnd(screen, "2");
        QTest::qWait(PyEditorView::autosaveDelayMs + 400);
        EXPECT_EQ(alertOver(screen), nullptr);
        EXPECT_EQ(readFile(path), script);
    }
    EXPECT_TRUE(innerOf(screen)->text().endsWith("x = 12")) << "the text stays on screen";

    // Room again: the next save succeeds; a new failure after it is shown again.
    typeAtEnd(screen, "3");
    ASSERT_TRUE(eventually([&] { return readFile(path).endsWith("x = 123"); }, 3000));
    {
        FileSizeLimit full(4096);
        typeAtEnd(screen, "4");
        expectSaveFailureAlert(screen);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(readFile(path), script + "x = 123");
}

// Closing the window would lose the text the disk refused: the first close is held and says why; the
// next one closes, with the text saved if the disk has room again.
TEST(CodeScreenSaving, AClosingWindowIsHeldOnceWhileTheDiskRefusesTheText)
{
    testing::internal::CaptureStdout();
    for (const bool roomAgain : {true, false}) {
        SCOPED_TRACE(roomAgain ? "room again before the second close" : "the disk stays full");
        ScreenWindow shown;
        PyCodeView* screen = shown.create("closing.py", "x = 1\n");
        const QString path = screen->docpath();
        std::optional<FileSizeLimit> full(std::in_place, 4);
        typeAtEnd(screen, "y = 2");
        expectSaveFailureAlert(screen); // the autosave's

        shown.window.close();
        EXPECT_TRUE(shown.window.isVisible()) << "the first close is held";
        expectSaveFailureAlert(shown.home);
        EXPECT_EQ(readFile(path), "x = 1\n");

        if (roomAgain)
            full.reset();
        shown.window.close();
        EXPECT_FALSE(shown.window.isVisible());
        EXPECT_EQ(readFile(path), roomAgain ? "x = 1\ny = 2" : "x = 1\n");
        full.reset();
        screen->saveFile(); // nothing of this test is left unsaved for the next
    }
    testing::internal::GetCapturedStdout();
}

// Run while the disk refuses the text would run the old text, not what the screen shows: nothing runs,
// and the user learns why at each tap, though the autosave said so once already.
TEST(CodeScreenSaving, RunWhileTheDiskRefusesTheTextRunsNothingAndSaysWhy)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("run.py", "x = 1\n");
    const QString path = screen->docpath();
    testing::internal::CaptureStdout();
    {
        FileSizeLimit full(4);
        typeAtEnd(screen, "x = 2");
        expectSaveFailureAlert(screen); // the autosave's
        PyInterface::setUserInput(std::nullopt); // Python has taken the completion requests of the typing
        tap(screen->runBarButtonItem());
        expectSaveFailureAlert(screen);
        EXPECT_EQ(PyInterface::userInput(), std::nullopt) << "the old text does not run";
        EXPECT_FALSE(screen->isClientRun()) << "Run stays usable";
        EXPECT_EQ(readFile(path), "x = 1\n");
    }
    // Room again: Run saves the text and runs it.
    tap(screen->runBarButtonItem());
    ASSERT_TRUE(eventually([&] { return PyInterface::userInput().has_value(); }));
    EXPECT_EQ(*PyInterface::userInput(), PyRequests::run(path, screen->hash()));
    EXPECT_EQ(readFile(path), "x = 1\nx = 2");
    PyInterface::setUserInput(std::nullopt);
    screen->setScriptStatus(false);
    testing::internal::GetCapturedStdout();
}

TEST(CodeScreenSaving, AReadOnlyFileIsNeverWrittenAndTheEditIsKept)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("locked.py", "locked = 1\n");
    const QString path = screen->docpath();
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, readOnly));
    typeAtEnd(screen, "edit = 2");
    testing::internal::CaptureStdout();
    tap(screen->navigationItem()->leftBarButtonItem()); // Back
    // The alert shows over the screen that comes back.
    expectSaveFailureAlert(shown.home);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(readFile(path), "locked = 1\n");
    EXPECT_EQ(modeOf(path), readOnly) << "no write bit is added";

    // Opened again from the browser: the edit is still there, and saves once the file may be written.
    screen = shown.open(path);
    EXPECT_EQ(innerOf(screen)->text(), "locked = 1\nedit = 2");
    ASSERT_TRUE(QFile::setPermissions(path, readOnly | QFileDevice::WriteOwner));
    screen->saveFile();
    EXPECT_EQ(readFile(path), "locked = 1\nedit = 2");
}

TEST(CodeScreenSaving, AFileChangedOnDiskIsNotOverwrittenAndTheUserChooses)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("shared.py", "print('old')\n");
    const QString path = screen->docpath();
    const QString keepMine = text("code_keep_mine", "保留我的");
    const QString takeTheirs = text("code_take_theirs", "采用磁盘上的");

    // Edited here, changed there, then Run: nothing is overwritten and nothing runs until the user chose.
    typeAtEnd(screen, "# mine");
    writeFile(path, "print('theirs')\n");
    PyInterface::setUserInput(std::nullopt); // Python has taken the completion requests of the typing
    tap(screen->runBarButtonItem());
    kit::AlertController* question = alertOver(screen);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->message(), text("code_file_changed", "此文件已被其他程序修改。"));
    EXPECT_EQ(readFile(path), "print('theirs')\n");
    EXPECT_EQ(PyInterface::userInput(), std::nullopt);
    answer(question, takeTheirs);
    ASSERT_TRUE(eventually([&] { return PyInterface::userInput().has_value(); }));
    EXPECT_EQ(*PyInterface::userInput(), PyRequests::run(path, screen->hash())) << "the new code runs";
    EXPECT_EQ(innerOf(screen)->text(), "print('theirs')\n");
    EXPECT_EQ(readFile(path), "print('theirs')\n");
    PyInterface::setUserInput(std::nullopt);
    screen->setScriptStatus(false);

    // The autosave asks too; keep mine writes the user's text.
    typeAtEnd(screen, "# mine again");
    writeFile(path, "print('theirs 2')\n");
    ASSERT_TRUE(eventually([&] { return alertOver(screen) != nullptr; }, 3000));
    EXPECT_EQ(readFile(path), "print('theirs 2')\n");
    answer(alertOver(screen), keepMine);
    EXPECT_TRUE(eventually([&] { return readFile(path) == "print('theirs')\n# mine again"; }));

    // Without edits the other program's text is simply taken.
    QTest::qWait(PyEditorView::autosaveDelayMs + 200);
    writeFile(path, "print('theirs 3')\n");
    screen->saveFile();
    EXPECT_EQ(alertOver(screen), nullptr);
    EXPECT_EQ(innerOf(screen)->text(), "print('theirs 3')\n");
    EXPECT_EQ(readFile(path), "print('theirs 3')\n");
}

TEST(CodeScreenSaving, TakingTheirsWhenTheirsIsNotTextKeepsMineAndSaysSo)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("binary.py", "print('old')\n");
    const QString path = screen->docpath();
    typeAtEnd(screen, "# mine");
    const QByteArray theirs("print('\xff\xfe')\n");
    writeFile(path, theirs);
    ASSERT_TRUE(eventually([&] { return alertOver(screen) != nullptr; }, 3000));
    answer(alertOver(screen), text("code_take_theirs", "采用磁盘上的"));
    kit::AlertController* notice = nullptr;
    ASSERT_TRUE(eventually([&] { return (notice = alertOver(screen)) != nullptr; }));
    EXPECT_EQ(notice->message(), "open file fail!");
    answer(notice, text("code_ok", "确定"));
    EXPECT_EQ(innerOf(screen)->text(), "print('old')\n# mine") << "the user's text stays";
    EXPECT_EQ(readFile(path), theirs);
}

// Another program puts in the file's place what the editor cannot take: the question and the notice
// come at once, and the user's text and the other program's file stay.
TEST(CodeScreenSaving, TakingTheirsWhenTheirsIsHugeOrNoFileKeepsMineAtOnce)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> replace;
    } cases[] = {
        {"text larger than the editor opens",
         [](const QString& path) { writeFile(path, QByteArray("x = 1\n").repeated((32 << 20) / 6)); }},
        {"a named pipe", [](const QString& path) {
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
         }},
    };
    ScreenWindow shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PyCodeView* screen = shown.create(QString::fromUtf8(c.name) + ".py", "print('old')\n");
        const QString path = screen->docpath();
        typeAtEnd(screen, "# mine");
        c.replace(path);
        const QFileInfo theirs(path);
        ASSERT_TRUE(eventually([&] { return alertOver(screen) != nullptr; }, 3000));
        answer(alertOver(screen), text("code_take_theirs", "采用磁盘上的"));
        kit::AlertController* notice = nullptr;
        ASSERT_TRUE(eventually([&] { return (notice = alertOver(screen)) != nullptr; }, 3000));
        EXPECT_EQ(notice->message(), "open file fail!");
        answer(notice, text("code_ok", "确定"));
        EXPECT_EQ(innerOf(screen)->text(), "print('old')\n# mine") << "the user's text stays";
        const QFileInfo after(path);
        EXPECT_EQ(after.size(), theirs.size());
        EXPECT_EQ(after.isFile(), theirs.isFile());
        shown.home->dismiss(false);
        ASSERT_TRUE(eventually([&] { return shown.home->presentedViewController() == nullptr; }));
    }
}

TEST(CodeScreenSaving, ADeletedFileComesBackOnlyWithTheUsersEdits)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("gone.py", "x = 1\n");
    const QString path = screen->docpath();
    ASSERT_TRUE(QFile::remove(path));
    tap(screen->navigationItem()->leftBarButtonItem());
    ASSERT_TRUE(eventually([&] { return shown.home->presentedViewController() == nullptr; }));
    EXPECT_FALSE(QFile::exists(path)) << "not recreated by Back";

    writeFile(path, "x = 1\n");
    screen = shown.open(path);
    typeAtEnd(screen, "y = 2");
    ASSERT_TRUE(QFile::rename(path, shown.path("renamed.py")));
    tap(screen->navigationItem()->leftBarButtonItem());
    EXPECT_EQ(readFile(path), "x = 1\ny = 2") << "the user's work is kept";
    EXPECT_EQ(readFile(shown.path("renamed.py")), "x = 1\n");
}

TEST(CodeScreenSaving, TheFileKeepsItsLineBreaksAndByteOrderMark)
{
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"lf", "a = 1\nb = 2\n", "a = 1\nb = 2\nxy"},
        {"crlf", "a = 1\r\nb = 2\r\n", "a = 1\r\nb = 2\r\nxy"},
        {"cr", "a = 1\rb = 2\r", "a = 1\rb = 2\rxy"},
        {"bom", "\xEF\xBB\xBF" "a = 1\r\n", "\xEF\xBB\xBF" "a = 1\r\nxy"},
        {"one line", "a = 1", "a = 1xy"},
    };
    ScreenWindow shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PyCodeView* screen = shown.create(QString::fromUtf8(c.name) + ".py", c.before);
        EXPECT_FALSE(innerOf(screen)->text().contains(u'\r')) << "the editor works with \\n";
        typeAtEnd(screen, "xy");
        screen->saveFile();
        EXPECT_EQ(readFile(screen->docpath()), c.after);
        shown.home->dismiss(false);
        ASSERT_TRUE(eventually([&] { return shown.home->presentedViewController() == nullptr; }));
    }
}

TEST(CodeScreenSaving, AtQuitAFileChangedElsewhereKeepsItsTextAndTheUsersGoesBesideIt)
{
    auto shown = std::make_unique<ScreenWindow>();
    PyCodeView* screen = shown->create("both.py", "a = 1\n");
    typeAtEnd(screen, "b = 2");
    writeFile(screen->docpath(), "theirs = 1\n");
    shown->window.close();
    CodeUtils::shard().saveAll(); // then the app quits, and saves again
    EXPECT_EQ(readFile(screen->docpath()), "theirs = 1\n");
    EXPECT_EQ(readFile(shown->path("both (mine).py")), "a = 1\nb = 2");
    EXPECT_FALSE(QFileInfo::exists(shown->path("both (mine 2).py"))) << "the same text is put beside once";
    EXPECT_EQ(alertOver(screen), nullptr) << "nothing is asked at quit";
}

TEST(CodeScreenSaving, WhatIsTypedWhileTheAutosaveWritesReachesTheDiskAtQuit)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("during.py", "a = 1\n");
    typeAtEnd(screen, "b");
    screen->autosave(); // the disk's work goes on beside the typing
    typeAtEnd(screen, "c");
    CodeUtils::shard().saveAll();
    EXPECT_EQ(readFile(screen->docpath()), "a = 1\nbc");
}
