// The tools menu as a user meets it: the tools button opens it in a popover, each row does its one
// thing to the code screen and closes the popover, the folder rows open the file picker.
#include "ToolsHarness.h"
#include <QApplication>
#include "Platform/UI/ShareSheet.h"
#include "Platform/UI/TextView.h"
#include "Python/PyRequests.h"
#include "Tool/PyToolDocView.h"
#include "Tool/PyToolView.h"

using namespace toolstest;

namespace {

// Gives null when there is no container or its top controller is not the menu, for instance once a
// picker has been pushed over it.
PyToolView* menuOf(PyNavView* container)
{
    return container ? qobject_cast<PyToolView*>(container->topViewController()) : nullptr;
}

} // namespace

TEST(ToolMenu, ShowsSixRowsWithTitlesAndIcons)
{
    ToolsWindow shown;
    PyCodeView* screen = shown.create(shown.path("menu.py"), "print(1)\n");
    PyToolView* menu = menuOf(shown.tapTools(screen));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), text("code_utils"));
    EXPECT_EQ(menu->codeView(), screen);

    // The array order is the row order that the other tests use by number: 0 console, 1 share, 2
    // and 3 the source tools, 4 and 5 the folders.
    const struct {
        const char* key;
        const char* image;
    } rows[] = {{"code_console", "tool_console"}, {"code_share", "tool_share"},    {"code_format", "tool_format"},
                {"code_code2to3", "tool_check"},  {"code_documents", "tool_dir"}, {"code_current", "tool_dir"}};
    kit::TableView* table = menu->tableView();
    ASSERT_EQ(table->numberOfRows(0), 6);
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(rows[row].key);
        kit::TableViewCell* cell = cellAt(table, row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->textLabel()->text(), text(rows[row].key));
        // If a missing entry came back as its own key, the comparison above would still pass; this
        // line rejects that case.
        EXPECT_NE(cell->textLabel()->text(), QString::fromLatin1(rows[row].key)) << "the bundle's table has it";
        EXPECT_TRUE(sameImage(cell->imageView()->image(), kit::Image::named(QString::fromLatin1(rows[row].image))));
        EXPECT_EQ(cell->accessoryType(), kit::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    EXPECT_NE(table->tableFooterView(), nullptr) << "no separators below the last row";
}

TEST(ToolMenu, StaysAPopoverInACompactWindow)
{
    ToolsWindow shown(QSize(kit::Window::compactWidth - 100, 800));
    // Without this the test could pass in a regular window, where staying a popover proves
    // nothing.
    ASSERT_TRUE(shown.window.isCompact());
    PyCodeView* screen = shown.create(shown.path("compact.py"), "x = 1\n");
    PyNavView* container = shown.tapTools(screen);
    ASSERT_NE(container, nullptr);
    kit::PopoverPresentationController* popover = container->popoverPresentationController();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->delegate(), container);
    EXPECT_EQ(popover->barButtonItem(), screen->toolBarButtonItem());
    // The container is its popover's delegate, and answering None is what keeps the popover from
    // adapting to a form in a compact window.
    EXPECT_EQ(container->adaptivePresentationStyle(popover), kit::ModalPresentationStyle::None);
    // A popover is a panel narrower than the window; a full-screen form would cover all of it.
    EXPECT_LT(container->view()->width(), shown.window.width() - 20);
    EXPECT_LT(container->view()->height(), shown.window.height() - 20);
}

TEST(ToolMenu, ConsoleRowTogglesThePane)
{
    ToolsWindow shown;
    PyCodeView* screen = shown.create(shown.path("console.py"), "x = 1\n");
    ASSERT_TRUE(screen->navConsoleView()->view()->isHidden());
    // The pane starts hidden, so the taps should show, hide and show it. The third round proves
    // that the row still works after a full cycle.
    for (bool visibleAfter : {true, false, true}) {
        SCOPED_TRACE(visibleAfter);
        // The menu is opened anew in each round because the tap on its row closes the popover.
        tapRow(menuOf(shown.tapTools(screen))->tableView(), 0);
        ASSERT_TRUE(shown.waitNoPopover(screen));
        EXPECT_TRUE(eventually([&] { return screen->navConsoleView()->view()->isVisible() == visibleAfter; }));
    }
}

TEST(ToolMenu, SourceToolRowsSendARequestOnlyWhenIdle)
{
    // A source tool is blocked by either a pending request or a running script, so the two are set
    // up separately.
    enum class State { Idle, RequestInFlight, ScriptRuns };
    const struct {
        int row;
        const char* command;
        State state;
    } cases[] = {
        {2, "black", State::Idle},           {3, "2to3", State::Idle},
        {2, "black", State::RequestInFlight}, {3, "2to3", State::RequestInFlight},
        {2, "black", State::ScriptRuns},      {3, "2to3", State::ScriptRuns},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " state " << int(c.state));
        ToolsWindow shown;
        PyCodeView* screen = shown.create(shown.path("tool.py"), "x=1\n");
        // An edit not yet saved: an accepted tool request saves it first.
        screen->editorView()->textView()->setText(QStringLiteral("x = 2\n"));
        // Stays empty unless a run is pending, so in the ScriptRuns case the later comparison
        // demands that no request exists at all.
        std::optional<QString> before;
        if (c.state == State::RequestInFlight) {
            // A real run leaves a request pending. It is remembered so that a tool request
            // replacing it would be noticed, and the assertion makes sure the case does not
            // quietly become an idle one.
            screen->doRun();
            before = PyInterface::userInput();
            ASSERT_TRUE(before.has_value());
        } else if (c.state == State::ScriptRuns) {
            screen->setScriptStatus(true);
        }
        // Read after the state is set up, so anything doRun() did to the file is not blamed on the
        // tool row.
        const QByteArray fileBefore = readFile(screen->docpath());

        tapRow(menuOf(shown.tapTools(screen))->tableView(), c.row);
        ASSERT_TRUE(shown.waitNoPopover(screen));
        // That nothing is sent cannot be waited for as a condition, so a late request gets 50 ms
        // to show up before the checks.
        QTest::qWait(50);

        if (c.state == State::Idle) {
            // The expected request is built from this screen's path and hash, so one sent for
            // another screen would not match.
            EXPECT_EQ(PyInterface::userInput(),
                      PyRequests::toolCommand(QString::fromLatin1(c.command), screen->docpath(), screen->hash()));
            EXPECT_TRUE(screen->isClientRun());
            // The accepted request has saved the edit, so the tool finds x = 2 on disk and not the
            // x=1 the file was created with.
            EXPECT_EQ(readFile(screen->docpath()), QByteArray("x = 2\n"));
        } else {
            EXPECT_EQ(PyInterface::userInput(), before) << "nothing is sent";
            EXPECT_EQ(readFile(screen->docpath()), fileBefore);
        }
    }
}

TEST(ToolMenu, FolderRowsOpenThePickerOnTheRightFolder)
{
    ToolsWindow shown;
    // This file lies directly in the documents folder, where row 4 and row 5 must lead to the same
    // place. It is outside the test's own folder, so the test removes it itself at the end.
    const QString topFile = ToolsWindow::documents() + QStringLiteral("/tools_top_level.py");
    writeFile(topFile, "a = 1\n");
    const QString nested = shown.path("lessons/part.py");
    writeFile(nested, "b = 2\n");
    writeFile(shown.path("lessons/other.txt"), "note");

    // For the nested file the rows differ: row 5 opens lessons, the file's own folder, while row 4
    // still opens Documents.
    const struct {
        QString file;
        int row;
        QString title;
        QString folder;
    } cases[] = {
        {topFile, 4, QStringLiteral("Documents"), ToolsWindow::documents()},
        {topFile, 5, QStringLiteral("Documents"), ToolsWindow::documents()},
        {nested, 5, QStringLiteral("lessons"), shown.path("lessons")},
        {nested, 4, QStringLiteral("Documents"), ToolsWindow::documents()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file.toStdString() << " row " << c.row);
        PyCodeView* screen = shown.open(c.file);
        PyNavView* container = shown.tapTools(screen);
        ASSERT_NE(container, nullptr);
        tapRow(menuOf(container)->tableView(), c.row);
        PyToolDocView* picker = nullptr;
        // The picker is pushed into the menu's container, so the wait looks for a new top
        // controller and also for the end of its appearance.
        ASSERT_TRUE(eventually([&] {
            picker = qobject_cast<PyToolDocView*>(container->topViewController());
            return picker && picker->appearance() == kit::ViewController::Appearance::Appeared;
        }));
        EXPECT_EQ(picker->title(), c.title);
        // Canonical paths resolve symbolic links, so two spellings of one folder compare equal.
        EXPECT_EQ(QFileInfo(picker->docPath()).canonicalFilePath(), QFileInfo(c.folder).canonicalFilePath());
        // The menu stays at the bottom of the navigation stack, and the picker must point back to
        // that very menu.
        EXPECT_EQ(picker->toolView(), container->viewControllers().first());
        QStringList names;
        for (const DirInfo& entry : picker->dataset())
            names << entry.name;
        // The expectation is read from the disk because Documents may hold entries from elsewhere.
        // Both lists are sorted, so this compares the content and not the order; without
        // QDir::Hidden, hidden entries are left out.
        QStringList expected = QDir(c.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        names.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(names, expected);
        EXPECT_EQ(picker->tableView()->numberOfRows(0), expected.size());
        // Taken down from the top: first the popover over the screen, then the screen over home,
        // so that the next case opens on a bare home.
        screen->dismiss(false);
        ASSERT_TRUE(shown.waitNoPopover(screen));
        shown.home->dismiss(false);
        ASSERT_TRUE(eventually([&] { return shown.home->presentedViewController() == nullptr; }));
    }
    QFile::remove(topFile);
}

TEST(ToolMenu, ShareRowOffersTheFileAsLastSaved)
{
    ToolsWindow shown;
    PyCodeView* screen = shown.create(shown.path("shared.py"), "saved = 1\n");
    tapRow(menuOf(shown.tapTools(screen))->tableView(), 1);
    kit::ShareSheet* sheet = nullptr;
    // The menu and the share sheet are both presented by the code screen, so the wait checks the
    // type and not merely that something is presented.
    ASSERT_TRUE(eventually([&] {
        sheet = qobject_cast<kit::ShareSheet*>(screen->presentedViewController());
        return sheet != nullptr;
    }));
    EXPECT_EQ(sheet->items(), QList<QUrl>{QUrl::fromLocalFile(screen->docpath())});
    // The sheet is anchored to the tools button, as the menu was.
    EXPECT_EQ(sheet->popoverPresentationController()->barButtonItem(), screen->toolBarButtonItem());
    screen->dismiss(false);
    ASSERT_TRUE(shown.waitNoPopover(screen));
}

TEST(ToolMenu, EscapeClosesTheMenuAndTheShareSheetWhileTheEditorHasTheKeyboard)
{
    ToolsWindow shown;
    PyCodeView* screen = shown.create(shown.path("escape.py"), "x = 1\n");
    // Keyboard focus needs an active window; without it the wait for the editor's focus below
    // could not succeed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
    kit::TextView* editor = screen->editorView()->textView()->textView();
    editor->becomeFirstResponder();
    ASSERT_TRUE(eventually([&] { return QApplication::focusWidget() == editor; }));
    // The key goes to whichever widget has the focus at that moment, as from a real keyboard, or
    // to the window if none has. Sending it to the popover directly would not show that Escape
    // works from the editor.
    auto pressEscape = [&] {
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : &shown.window;
        QTest::keyClick(keys, Qt::Key_Escape);
    };

    ASSERT_NE(shown.tapTools(screen), nullptr);
    pressEscape();
    EXPECT_TRUE(shown.waitNoPopover(screen));

    // The second round goes through the share row, so Escape meets the sheet that took the menu's
    // place.
    tapRow(menuOf(shown.tapTools(screen))->tableView(), 1);
    ASSERT_TRUE(eventually([&] { return qobject_cast<kit::ShareSheet*>(screen->presentedViewController()); }));
    pressEscape();
    EXPECT_TRUE(shown.waitNoPopover(screen));
    // Escape must close things without altering the file.
    EXPECT_EQ(readFile(screen->docpath()), "x = 1\n");
}
