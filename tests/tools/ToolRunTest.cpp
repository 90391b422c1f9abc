// The menu's source tools through the real interpreter: the file is rewritten on disk and the
// editor shows the new text.
#include "ToolsHarness.h"
#include "Doc/ScreenRouting.h"
#include "Main/Startup.h"
#include "Tool/PyToolView.h"

using namespace toolstest;

namespace {

// Upper bound for one tool run. The waits that use it return as soon as their condition holds, so
// its length costs time only when a test fails.
constexpr int toolTimeoutMs = 60000;

// Starts the interpreter once per process: the static's initialiser runs on the first call and
// later calls skip it. Each test calls this first, so the tests can run alone or in any order.
void ensureInterpreter()
{
    static const bool started = [] {
        // Must come before the executable path below, which is derived from the main bundle.
        kit::Bundle::setMainBundlePath(QStringLiteral(TIDEWELL_BUNDLE_DIR));
        installScreenRouting();
        // Static, like the argument array, so that the pointers handed to the interpreter stay
        // valid after the lambda returns.
        static QByteArray executable = QFile::encodeName(kit::Bundle::main().bundlePath() + "/Tidewell");
        static char* arguments[] = {executable.data(), nullptr};
        tidewell::startInterpreter(1, arguments);
        return true;
    }();
    (void)started;
}

} // namespace

TEST(ToolRun, FormatAndConvertRewriteTheFileAndTheEditorReloadsIt)
{
    ensureInterpreter();
    // `row` is the index in the tools table: 2 reformats the source, 3 converts a Python 2 print
    // statement. The quotes tell the two apart: formatting turns 'a' into "a", while converting
    // leaves 'hello' as it is.
    const struct {
        int row;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {2, "x=[1,2]\nif x :\n  print( 'a' )\n", "x = [1, 2]\nif x:\n    print(\"a\")\n"},
        {3, "print 'hello'\n", "print('hello')\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // A new window for each case has its own folder, so both can use the same file name.
        ToolsWindow shown;
        // The file starts empty, so the expected result can only come from the text put into the
        // editor below. The space in the name has to survive the trip to the tool.
        PyCodeView* screen = shown.create(shown.path("tool me.py"), "");
        // Typed and not yet saved: the tool works on what the editor shows.
        screen->editorView()->textView()->setText(QString::fromUtf8(c.before));
        PyNavView* container = shown.tapTools(screen);
        ASSERT_NE(container, nullptr);
        tapRow(qobject_cast<PyToolView*>(container->topViewController())->tableView(), c.row);
        ASSERT_TRUE(shown.waitNoPopover(screen));
        // Compares the whole file, so a half-written one just keeps the wait going. The editor is
        // checked next because it reloads separately from the write.
        ASSERT_TRUE(QTest::qWaitFor([&] { return readFile(screen->docpath()) == c.after; }, toolTimeoutMs))
            << readFile(screen->docpath()).toStdString();
        EXPECT_TRUE(eventually([&] { return screen->editorView()->textView()->text() == QString::fromUtf8(c.after); }))
            << screen->editorView()->textView()->text().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->isClientRun(); }, toolTimeoutMs)) << "the tool's answer came";
        EXPECT_FALSE(QFileInfo::exists(screen->docpath() + QStringLiteral(".bak")));
        // Delivers events still queued after the answer, so that a console about to open would be
        // caught by the next check.
        QCoreApplication::processEvents();
        EXPECT_TRUE(screen->navConsoleView()->view()->isHidden()) << "a tool that succeeds says nothing";
        EXPECT_EQ(screen->consoleView()->textView()->text(), QString());
    }
}

// A Python 2 print statement cannot be parsed by the formatter, so the tool reports an error
// instead of rewriting. The console must start hidden, or its being visible at the end would prove
// nothing.
TEST(ToolRun, AFormatThatFailsOpensTheConsoleWithItsError)
{
    ensureInterpreter();
    ToolsWindow shown;
    const QByteArray source = "print \"x\"\n";
    PyCodeView* screen = shown.create(shown.path("python2.py"), source);
    ASSERT_TRUE(screen->navConsoleView()->view()->isHidden());
    PyNavView* container = shown.tapTools(screen);
    ASSERT_NE(container, nullptr);
    tapRow(qobject_cast<PyToolView*>(container->topViewController())->tableView(), 2);
    ASSERT_TRUE(shown.waitNoPopover(screen));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isClientRun(); }, toolTimeoutMs)) << "the tool's answer came";
    EXPECT_TRUE(eventually([&] { return screen->navConsoleView()->view()->isVisible(); }));
    const QString console = screen->consoleView()->textView()->text();
    // The error has to name the user's file as well as the reason.
    EXPECT_TRUE(console.contains(QStringLiteral("python2.py"))) << console.toStdString();
    EXPECT_TRUE(console.contains(QStringLiteral("Cannot parse"))) << console.toStdString();
    EXPECT_EQ(readFile(screen->docpath()), source);
}

// The edit differs from the bytes on disk, so the final checks can tell the two apart: the file
// must still hold `source` and the editor must still hold `edit`.
TEST(ToolRun, AFormatOfAFileThatCannotBeSavedLeavesTheFileAndKeepsTheEdit)
{
    ensureInterpreter();
    ToolsWindow shown;
    const QByteArray source = "x=1\n";
    PyCodeView* screen = shown.create(shown.path("locked.py"), source);
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(screen->docpath(), readOnly));
    const QString edit = QStringLiteral("x=1\ny=[1,2]\n");
    screen->editorView()->textView()->setText(edit); // typed; the disk will refuse it
    // Keeps what is printed during the refused save out of the test's output; the captured text is
    // dropped below.
    testing::internal::CaptureStdout();
    PyNavView* container = shown.tapTools(screen);
    ASSERT_NE(container, nullptr);
    tapRow(qobject_cast<PyToolView*>(container->topViewController())->tableView(), 2);
    ASSERT_TRUE(shown.waitNoPopover(screen));
    // The user learns why nothing is formatted.
    kit::AlertController* alert = nullptr;
    // The assignment inside the condition keeps the alert that ended the wait for the checks that
    // follow.
    ASSERT_TRUE(eventually([&] { return (alert = qobject_cast<kit::AlertController*>(topPresented(screen))) != nullptr; }));
    EXPECT_TRUE(alert->message().startsWith(kit::localizedString("code_save_fail", "文件保存失败："))) << alert->message().toStdString();
    QTest::mouseClick(alert->buttonForAction(0), Qt::LeftButton);
    QTest::qWait(1500); // a tool that ran would have rewritten and reloaded by now
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(screen->isClientRun()) << "Run and the tools stay usable";
    EXPECT_EQ(readFile(screen->docpath()), source);
    // Qt may also report the current user's rights as separate User flags. Masking them leaves the
    // owner, group and other bits that were set: 0x4444 becomes 0x4044, which equals `readOnly`.
    EXPECT_EQ(QFile::permissions(screen->docpath()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser), readOnly);
    EXPECT_EQ(screen->editorView()->textView()->text(), edit) << "the edit stays on screen";
    // Gives the owner write access back before the destructor of `shown` removes the folder.
    QFile::setPermissions(screen->docpath(), readOnly | QFileDevice::WriteOwner);
}
