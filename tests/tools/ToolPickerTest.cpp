// The tools menu's file picker: folders open further pickers, a file closes the popover and opens
// in the code screen (or gets a notice when it is not UTF-8 text).
#include "ToolsHarness.h"
#include "Doc/PyWebView.h"
#include "Tool/PyToolDocView.h"
#include "Tool/PyToolView.h"

using namespace toolstest;

namespace {

// Opens the picker on the folder of the screen's file (the menu's last row), on display.
PyToolDocView* openCurrentFolderPicker(ToolsWindow& shown, PyCodeView* screen, PyNavView** containerOut = nullptr)
{
    // Returns null when the menu does not open, and leaves containerOut untouched in that case.
    PyNavView* container = shown.tapTools(screen);
    if (!container)
        return nullptr;
    tapRow(qobject_cast<PyToolView*>(container->topViewController())->tableView(), 5);
    PyToolDocView* picker = nullptr;
    // The wait also fills in picker. It holds out until the picker has fully appeared, since the
    // callers go on to tap its rows.
    EXPECT_TRUE(eventually([&] {
        picker = qobject_cast<PyToolDocView*>(container->topViewController());
        return picker && picker->appearance() == kit::ViewController::Appearance::Appeared;
    }));
    // Handed out for tests that follow further pushes and pops in the same navigation stack.
    if (containerOut)
        *containerOut = container;
    return picker;
}

// The position in dataset() serves as the table row. A missing name records a failure and yields
// 0, so the caller goes on with a valid number in a test that has already failed.
int rowNamed(PyToolDocView* picker, const QString& name)
{
    const QList<DirInfo> entries = picker->dataset();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).name == name)
            return i;
    }
    ADD_FAILURE() << "no row " << name.toStdString();
    return 0;
}

} // namespace

TEST(ToolPicker, RowsShowNameDetailAndIcon)
{
    ToolsWindow shown;
    PyCodeView* screen = shown.create(shown.path("main.py"), "x = 1\n");
    // This brings in the folder sub, so the list has one folder and one file. inner.py lies a
    // level deeper and must not be counted, which leaves 2 rows.
    writeFile(shown.path("sub/inner.py"), "");
    PyToolDocView* picker = openCurrentFolderPicker(shown, screen);
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->tableView()->numberOfRows(0), 2);
    EXPECT_EQ(picker->tableView()->rectForRow({0, 0}).height(), PyToolDocView::rowHeight);
    for (const DirInfo& entry : picker->dataset()) {
        SCOPED_TRACE(entry.name.toStdString());
        // The row is looked up by name, so this test does not depend on the sort order.
        kit::TableViewCell* cell = cellAt(picker->tableView(), rowNamed(picker, entry.name));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->textLabel()->text(), entry.name);
        // The detail joins the date text and the size with a bullet that has two spaces on either
        // side.
        EXPECT_EQ(cell->detailTextLabel()->text(), entry.update + QStringLiteral("  \u2022  ") + entry.size);
        EXPECT_TRUE(sameImage(cell->imageView()->image(), kit::Image::named(entry.image)));
        // The arrow marks rows that lead to a further list; a file row has none.
        EXPECT_EQ(cell->accessoryType(), entry.isDir ? kit::TableViewCell::AccessoryType::DisclosureIndicator
                                                     : kit::TableViewCell::AccessoryType::None);
    }
}

TEST(ToolPicker, FolderRowPushesAPickerAndBackKeepsTheFirstListing)
{
    ToolsWindow shown;
    PyCodeView* screen = shown.create(shown.path("main.py"), "x = 1\n");
    QDir().mkpath(shown.path("empty"));
    PyNavView* container = nullptr;
    PyToolDocView* picker = openCurrentFolderPicker(shown, screen, &container);
    ASSERT_NE(picker, nullptr);
    const QStringList firstNames{QStringLiteral("empty"), QStringLiteral("main.py")};
    // Returns the names in listing order, so the comparisons with firstNames check the order as
    // well as the content.
    auto names = [](PyToolDocView* p) {
        QStringList list;
        for (const DirInfo& e : p->dataset())
            list << e.name;
        return list;
    };
    ASSERT_EQ(names(picker), firstNames);

    tapRow(picker->tableView(), rowNamed(picker, QStringLiteral("empty")));
    PyToolDocView* inner = nullptr;
    ASSERT_TRUE(eventually([&] {
        inner = qobject_cast<PyToolDocView*>(container->topViewController());
        // Until the push happens, the first picker is still on top and has already appeared, so
        // without inner != picker the wait would end at once with the wrong one.
        return inner && inner != picker && inner->appearance() == kit::ViewController::Appearance::Appeared;
    }));
    EXPECT_EQ(inner->title(), QStringLiteral("empty"));
    EXPECT_EQ(inner->docPath(), shown.path("empty"));
    // The nested picker gets the same menu as its parent, so a file chosen deeper down still
    // reaches the same code screen.
    EXPECT_EQ(inner->toolView(), picker->toolView());
    EXPECT_EQ(inner->tableView()->numberOfRows(0), 0);
    EXPECT_NE(inner->tableView()->tableFooterView(), nullptr) << "no separators in the empty list";

    // A file that appears meanwhile is not listed when the user goes back.
    writeFile(shown.path("later.py"), "");
    // Going back must show the first picker object again, with the listing it made when it opened.
    container->popViewController(true);
    ASSERT_TRUE(eventually([&] { return container->topViewController() == picker; }));
    EXPECT_EQ(names(picker), firstNames);
    EXPECT_FALSE(picker->tableView()->indexPathForSelectedRow().has_value()) << "the tapped row is not left selected";
}

TEST(ToolPicker, ChoosingAFileOpensItInTheCodeScreen)
{
    // The choice goes by content: an empty file counts as valid text, and a .zip name does not
    // stop a file that decodes as UTF-8.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"other.py", "print('other')\n"},
        {"empty.py", ""},
        {"small.zip", "PK-like text that is still UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolsWindow shown;
        PyCodeView* screen = shown.create(shown.path("main.py"), "x = 1\n");
        // An edit left unsaved, to be found in main.py after the switch.
        screen->editorView()->textView()->setText(QStringLiteral("x = 3\n"));
        writeFile(shown.path(QString::fromLatin1(c.name)), c.bytes);
        PyToolDocView* picker = openCurrentFolderPicker(shown, screen);
        ASSERT_NE(picker, nullptr);
        tapRow(picker->tableView(), rowNamed(picker, QString::fromLatin1(c.name)));

        PyCodeView* target = nullptr;
        // The chosen file's screen moves to the front of the registry, where main.py was until
        // then. The path is compared because a first item exists from the start.
        ASSERT_TRUE(eventually([&] {
            const QList<PyCodeView*> items = CodeUtils::shard().itemList();
            target = items.isEmpty() ? nullptr : items.first();
            return target && target->docpath() == shown.path(QString::fromLatin1(c.name));
        }));
        // Being registered does not yet mean being on display, so this is waited for separately
        // before the title and text are read.
        ASSERT_TRUE(shown.waitShown(target));
        EXPECT_EQ(target->title(), QString::fromLatin1(c.name) + QStringLiteral(" ▾"));
        EXPECT_EQ(target->editorView()->textView()->text(), QString::fromUtf8(c.bytes));
        EXPECT_EQ(readFile(shown.path("main.py")), QByteArray("x = 3\n")) << "the screen it left saved first";
        EXPECT_EQ(readFile(shown.path(QString::fromLatin1(c.name))), c.bytes) << "the chosen file is not rewritten";
    }
}

TEST(ToolPicker, AFileThatIsNotUtf8GetsANotice)
{
    ToolsWindow shown;
    PyCodeView* screen = shown.create(shown.path("main.py"), "x = 1\n");
    // The length is given because the bytes include a zero, at which a plain C string would end.
    // The byte FF never occurs in UTF-8, so decoding must fail.
    writeFile(shown.path("binary.zip"), QByteArray("PK\x03\x04\xff\xfe\x00\x80", 8));
    PyToolDocView* picker = openCurrentFolderPicker(shown, screen);
    ASSERT_NE(picker, nullptr);
    tapRow(picker->tableView(), rowNamed(picker, QStringLiteral("binary.zip")));

    // The notice is presented by the same screen as the popover, so it may already be up when the
    // wait ends; either state is accepted.
    ASSERT_TRUE(shown.waitNoPopover(screen) || qobject_cast<kit::AlertController*>(screen->presentedViewController()));
    kit::AlertController* alert = ToolsWindow::waitAlert(screen);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), text("code_tip"));
    EXPECT_EQ(alert->message(), QStringLiteral("open file fail!"));
    ASSERT_EQ(alert->actions().size(), 1);
    EXPECT_EQ(alert->actions().first().title(), text("code_ok"));
    EXPECT_EQ(screen->presentedViewController(), alert) << "the popover closed first";
    ToolsWindow::tapAlertButton(alert, text("code_ok"));

    // The failed choice must leave the registry alone, with main.py's screen still in front.
    EXPECT_EQ(CodeUtils::shard().itemList().first(), screen) << "the code screen stays";
    EXPECT_TRUE(shown.waitShown(screen));
    EXPECT_EQ(readFile(shown.path("binary.zip")), QByteArray("PK\x03\x04\xff\xfe\x00\x80", 8)) << "not unpacked";
    EXPECT_FALSE(QFileInfo::exists(shown.path("binary"))) << "not unpacked";
}

TEST(ToolPicker, APageOrALargeFileOpensInThePreview)
{
    // The page is tiny, so its kind sends it to the preview. The .py file is 1024 * 1024 + 1 =
    // 1048577 bytes, one over 1 MB, so there the size decides, as a small .py opens in the code
    // screen.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"page.html", "<p>hello</p>"},
        {"large.py", QByteArray(1048577, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolsWindow shown;
        PyCodeView* screen = shown.create(shown.path("main.py"), "x = 1\n");
        writeFile(shown.path(QString::fromLatin1(c.name)), c.bytes);
        PyToolDocView* picker = openCurrentFolderPicker(shown, screen);
        ASSERT_NE(picker, nullptr);
        tapRow(picker->tableView(), rowNamed(picker, QString::fromLatin1(c.name)));
        PyWebView* preview = nullptr;
        // The menu's popover and the preview both come as a container presented by the screen, so
        // the type of the top controller tells which of them is showing.
        ASSERT_TRUE(eventually([&] {
            auto* container = qobject_cast<kit::NavigationController*>(screen->presentedViewController());
            preview = container ? qobject_cast<PyWebView*>(container->topViewController()) : nullptr;
            return preview != nullptr;
        }));
        EXPECT_EQ(preview->path(), shown.path(QString::fromLatin1(c.name)));
        EXPECT_EQ(CodeUtils::shard().itemList().first(), screen) << "no code screen for the previewed file";
        // The preview is closed before the case ends, so its window is not torn down with
        // something still presented.
        screen->dismiss(false);
        ASSERT_TRUE(shown.waitNoPopover(screen));
    }
}

TEST(ToolPicker, ChoosingTheScreensOwnFileKeepsWhatWasTyped)
{
    ToolsWindow shown;
    PyCodeView* screen = shown.create(shown.path("main.py"), "x = 1\n");
    // The file still has x = 1, so a reload without a save would lose this text.
    screen->editorView()->textView()->setText(QStringLiteral("x = 42  # typed\n"));
    PyToolDocView* picker = openCurrentFolderPicker(shown, screen);
    ASSERT_NE(picker, nullptr);
    tapRow(picker->tableView(), rowNamed(picker, QStringLiteral("main.py")));
    // The screen chosen is the one already there, so its leaving is awaited first; otherwise the
    // wait for it to be shown could be met before the switch started.
    ASSERT_TRUE(eventually([&] { return screen->appearance() != kit::ViewController::Appearance::Appeared; }));
    ASSERT_TRUE(shown.waitShown(screen));
    // The editor keeps the typed text and the file receives it, which holds when the save comes
    // before any reading of the file.
    EXPECT_EQ(screen->editorView()->textView()->text(), QStringLiteral("x = 42  # typed\n"));
    EXPECT_EQ(readFile(shown.path("main.py")), QByteArray("x = 42  # typed\n"));
}
