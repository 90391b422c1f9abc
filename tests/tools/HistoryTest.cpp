// The list of recent screens from a code screen's title button: the registry's screens whose files
// exist, most recent first, with their run state; choosing one switches to it.
#include "ToolsHarness.h"
#include "Tool/PyHistoryView.h"
#include "Util/PathUtils.h"

using namespace toolstest;

namespace {

// Gives null for a null container as well as for another kind of top controller, so a test can
// pass the result of tapTitle() straight in and assert once.
PyHistoryView* listOf(PyNavView* container)
{
    return container ? qobject_cast<PyHistoryView*>(container->topViewController()) : nullptr;
}

// Opens each file's screen in turn (the last one stays on display) and returns the screens.
QList<PyCodeView*> openInTurn(ToolsWindow& shown, const QStringList& names)
{
    QList<PyCodeView*> screens;
    // The order of names matters: the list shows the latest first, so the returned screens run
    // opposite to its rows.
    for (const QString& name : names) {
        writeFile(shown.path(name), "# " + name.toUtf8() + "\n");
        // The screen opened before is still presented over home and has to be gone before the next
        // one is opened. EXPECT is used because ASSERT cannot return from a function that has a
        // result.
        if (shown.home->presentedViewController()) {
            shown.home->dismiss(false);
            EXPECT_TRUE(eventually([&] { return shown.home->presentedViewController() == nullptr; }));
        }
        screens << shown.open(shown.path(name));
    }
    return screens;
}

// The screens of this test's folder, as the list shows them.
QStringList listedNames(PyHistoryView* list)
{
    // The names come from the cells and not from the registry, so the filtering and the order on
    // display are what gets compared.
    QStringList names;
    for (int row = 0; row < list->tableView()->numberOfRows(0); ++row)
        names << cellAt(list->tableView(), row)->textLabel()->text();
    return names;
}

} // namespace

TEST(History, ListsExistingFilesMostRecentFirstWithRunState)
{
    ToolsWindow shown;
    // gone.py is opened third, between b.py and c.py, so a file that is merely skipped must leave
    // the others in order: c, b, a.
    const QList<PyCodeView*> screens =
        openInTurn(shown, {QStringLiteral("a.py"), QStringLiteral("b.py"), QStringLiteral("gone.py"),
                           QStringLiteral("c.py")});
    PyCodeView* running = screens.at(1);
    // The flag is set directly, so the row's icon can be checked without a script that might end
    // during the test.
    running->setScriptStatus(true);
    // Its screen was registered while the file existed. Removing the file before the list opens
    // leaves a registered screen that the list has to leave out.
    QFile::remove(shown.path("gone.py"));

    PyNavView* container = shown.tapTitle(screens.last());
    PyHistoryView* list = listOf(container);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->title(), text("code_history"));
    kit::PopoverPresentationController* popover = container->popoverPresentationController();
    EXPECT_EQ(popover->delegate(), container);
    // The popover hangs on the title button of the screen on display, with the button's whole area
    // as its anchor.
    EXPECT_EQ(popover->sourceView(), screens.last()->titleButton());
    EXPECT_EQ(popover->sourceRect(), screens.last()->titleButton()->rect());

    // Screens of earlier tests have had their folders removed, so only these files are listed.
    EXPECT_EQ(listedNames(list), (QStringList{"c.py", "b.py", "a.py"}));
    EXPECT_EQ(list->tableView()->rectForRow({0, 0}).height(), PyHistoryView::rowHeight);
    for (int row = 0; row < 3; ++row) {
        kit::TableViewCell* cell = cellAt(list->tableView(), row);
        SCOPED_TRACE(cell->textLabel()->text().toStdString());
        // The second line holds the folder without the file name, so the three rows share one
        // text.
        EXPECT_EQ(cell->detailTextLabel()->text(), PathUtils::filterPath(shown.folder));
        EXPECT_TRUE(cell->detailTextLabel()->text().startsWith(QStringLiteral("Documents"))) << "display form";
        const bool isRunning = cell->textLabel()->text() == QStringLiteral("b.py");
        const QString image = isRunning ? QStringLiteral("tool_minirun") : QStringLiteral("tool_ministop");
        EXPECT_TRUE(sameImage(cell->imageView()->image(), kit::Image::named(image)));
        EXPECT_EQ(cell->accessoryType(), kit::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    // The registry outlives this test, so the screen must not stay marked as running for the tests
    // that follow.
    running->setScriptStatus(false);
}

TEST(History, StaysAPopoverInACompactWindow)
{
    // 150 below the compact limit puts the window in the narrow class, where a presentation could
    // turn into a full-screen form.
    ToolsWindow shown(QSize(kit::Window::compactWidth - 150, 800));
    PyCodeView* screen = openInTurn(shown, {QStringLiteral("narrow.py")}).last();
    PyNavView* container = shown.tapTitle(screen);
    ASSERT_NE(listOf(container), nullptr);
    // A full-screen form would be as wide as the window; the margin of 20 tells a panel from that.
    EXPECT_LT(container->view()->width(), shown.window.width() - 20);
}

TEST(History, ChoosingAScreenShowsItWithTheFileText)
{
    ToolsWindow shown;
    const QList<PyCodeView*> screens = openInTurn(shown, {QStringLiteral("first.py"), QStringLiteral("second.py")});
    PyCodeView* first = screens.at(0);
    PyCodeView* second = screens.at(1);
    first->setScriptStatus(true); // its run state and console go with it
    first->consoleView()->textView()->setText(QStringLiteral("output so far"));
    // The file changes after the screen has loaded it, so the new text can appear in the editor
    // only if choosing the row reads the file again.
    writeFile(shown.path("first.py"), "# changed on disk\n");
    // An unsaved edit in the screen about to be left; the check of second.py at the end depends on
    // it.
    second->editorView()->textView()->setText(QStringLiteral("# typed\n"));

    PyHistoryView* list = listOf(shown.tapTitle(second));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(listedNames(list), (QStringList{"second.py", "first.py"}));
    // second.py is on display and takes row 0, so row 1 is first.py.
    tapRow(list->tableView(), 1);

    ASSERT_TRUE(shown.waitShown(first));
    EXPECT_EQ(CodeUtils::shard().itemList().first(), first) << "the same registered screen, brought to the front";
    EXPECT_EQ(first->editorView()->textView()->text(), QStringLiteral("# changed on disk\n"));
    // The text is reloaded, but the run state and the console output belong to the screen object
    // and must survive the switch.
    EXPECT_TRUE(first->isScriptRun());
    EXPECT_EQ(first->consoleView()->textView()->text(), QStringLiteral("output so far"));
    EXPECT_EQ(first->title(), QStringLiteral("first.py ▾")) << "the title is kept";
    EXPECT_EQ(readFile(shown.path("second.py")), QByteArray("# typed\n")) << "the screen it left saved first";
    // Clears the run state again, since the screen stays registered after the test.
    first->setScriptStatus(false);
}

TEST(History, AFileThatCannotBeReadAsTextGetsANoticeAndTheListStays)
{
    ToolsWindow shown;
    const QList<PyCodeView*> screens = openInTurn(shown, {QStringLiteral("broken.py"), QStringLiteral("here.py")});
    // In UTF-8 the byte C3 needs a follower from 80 to BF, and 28 is outside that range, so
    // decoding fails. The file is spoiled only now because its screen had to open with valid text
    // first.
    writeFile(shown.path("broken.py"), QByteArray("\xc3\x28 not utf-8", 12));
    PyNavView* container = shown.tapTitle(screens.last());
    PyHistoryView* list = listOf(container);
    ASSERT_NE(list, nullptr);
    // The spoiled file is still listed: being listed depends on the file existing, and its content
    // matters when the row is chosen.
    ASSERT_EQ(listedNames(list), (QStringList{"here.py", "broken.py"}));
    tapRow(list->tableView(), 1);

    kit::AlertController* alert = ToolsWindow::waitAlert(list);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), text("code_tip"));
    EXPECT_EQ(alert->message(), QStringLiteral("open file fail!"));
    ASSERT_EQ(alert->actions().size(), 1);
    EXPECT_EQ(alert->actions().first().title(), text("code_ok"));
    EXPECT_EQ(alert->presentingViewController(), list) << "presented from the list";
    ToolsWindow::tapAlertButton(alert, text("code_ok"));

    EXPECT_EQ(screens.last()->presentedViewController(), container) << "the list stays open";
    EXPECT_TRUE(container->viewIfLoaded()->isVisible());
    // A failed choice must not move broken.py to the front of the registry; here.py stays first.
    EXPECT_EQ(CodeUtils::shard().itemList().first(), screens.last());
    // The unreadable bytes must still be there, so the failure has not written the old editor text
    // over them.
    EXPECT_EQ(readFile(shown.path("broken.py")), QByteArray("\xc3\x28 not utf-8", 12));
}

// Another program made the file of a listed screen larger than the editor opens: choosing it says so
// at once, where loading 32 MB held the window for minutes.
TEST(History, AFileGrownPastWhatTheEditorOpensGetsTheNoticeAtOnce)
{
    ToolsWindow shown;
    const QList<PyCodeView*> screens = openInTurn(shown, {QStringLiteral("grown.py"), QStringLiteral("here.py")});
    // The line has 6 bytes and 33554432 / 6 is 5592405, which makes 33554430 bytes, two short of
    // 32 MB. The content is plain ASCII, so the notice comes from the size and not from the
    // decoding.
    writeFile(shown.path("grown.py"), QByteArray("x = 1\n").repeated((32 << 20) / 6));
    PyHistoryView* list = listOf(shown.tapTitle(screens.last()));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(listedNames(list), (QStringList{"here.py", "grown.py"}));
    tapRow(list->tableView(), 1);
    kit::AlertController* alert = ToolsWindow::waitAlert(list);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), QStringLiteral("open file fail!"));
    ToolsWindow::tapAlertButton(alert, text("code_ok"));
    EXPECT_EQ(CodeUtils::shard().itemList().first(), screens.last());
}

TEST(History, ChoosingTheScreenItselfKeepsWhatWasTyped)
{
    ToolsWindow shown;
    PyCodeView* screen = openInTurn(shown, {QStringLiteral("self.py")}).last();
    // The file still holds "# self.py\n" from openInTurn(), so the editor and the disk differ when
    // the list opens.
    screen->editorView()->textView()->setText(QStringLiteral("# typed, not yet saved\n"));
    PyHistoryView* list = listOf(shown.tapTitle(screen));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(listedNames(list), QStringList{"self.py"});
    tapRow(list->tableView(), 0);
    // The chosen screen is also the one being left, so waiting for it to be shown could succeed
    // before anything has happened. Waiting first for home to be bare or the screen to leave
    // proves that the switch began.
    ASSERT_TRUE(eventually([&] { return shown.home->presentedViewController() == nullptr ||
                                        screen->appearance() != kit::ViewController::Appearance::Appeared; }));
    ASSERT_TRUE(shown.waitShown(screen));
    // Reading the file back before saving would bring "# self.py\n" into the editor. Both the
    // editor and the file must end with the typed text.
    EXPECT_EQ(screen->editorView()->textView()->text(), QStringLiteral("# typed, not yet saved\n"));
    EXPECT_EQ(readFile(shown.path("self.py")), QByteArray("# typed, not yet saved\n"));
}
