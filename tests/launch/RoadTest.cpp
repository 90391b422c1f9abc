// The main road through the real interpreter: launch, tap hello_word.py in the Documents tab, tap
// Run, read the output in the console; then type in the editor and pick a completion from jedi.
#include "LaunchHarness.h"

#include "Doc/PyCompView.h"
#include "Doc/PyEditorView.h"
#include "Doc/PyKeyView.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Python/PyInterface.h"

#include "Doc/CodeUtils.h"
#include "Doc/PyCodeView.h"
#include "Doc/PyConsoleView.h"
#include "Doc/ScreenRouting.h"
#include "Extensions/ConsoleTextView.h"
#include "Main/Startup.h"

using namespace documentstest;
using namespace launchtest;

namespace {

// Types one key as a user does, at a pace at which the Python side has taken the last request.
void typeKey(kit::TextView* inner, QChar key)
{
    ASSERT_TRUE(QTest::qWaitFor([] { return !PyInterface::userInput().has_value(); }, 10000));
    if (key == u'\n')
        QTest::keyClick(inner, Qt::Key_Return);
    else
        QTest::keyClicks(inner, QString(key));
}

// The completion bar's cell that shows `text`, or none.
kit::CollectionViewCell* cellShowing(PyCompView* bar, const QString& text)
{
    for (int i = 0; i < bar->numberOfItems(); ++i)
        if (bar->cellForItem(i)->findChild<kit::Label*>()->text() == text)
            return bar->cellForItem(i);
    return nullptr;
}

// Clicks into the editor, types at the end of the text and picks "print" from the completion bar.
void typeAndComplete(PyCodeView* screen)
{
    kit::TextView* inner = screen->editorView()->textView()->textView();
    QTest::mouseClick(inner->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return inner->isFirstResponder() && kit::Keyboard::isShown(); }, 5000));
    EXPECT_TRUE(screen->editorView()->keyView()->view()->isVisible());
    QTest::keyClick(inner, Qt::Key_End, Qt::ControlModifier);
    for (QChar key : QStringLiteral("\nif x:\npri"))
        typeKey(inner, key);
    PyCompView* bar = screen->editorView()->suggestionsCollectionView();
    const auto shown = [&] { return bar->isVisible() && cellShowing(bar, "print"); };
    // On a heavily loaded machine jedi's first parse can overrun its time and answer empty; a user then
    // types on, so the last letter is typed again to ask once more.
    for (int attempt = 0; attempt < 3 && !QTest::qWaitFor(shown, 15000); ++attempt) {
        QTest::keyClick(inner, Qt::Key_Backspace);
        typeKey(inner, u'i');
    }
    ASSERT_TRUE(shown()) << "no completion came from jedi";
    QTest::mouseClick(cellShowing(bar, "print"), Qt::LeftButton);
    const QString text = inner->text();
    EXPECT_TRUE(text.endsWith("\nif x:\n  print()")) << text.toStdString();
    EXPECT_EQ(inner->selectedRange(), (kit::TextRange{text.size() - 1, 0})) << "the caret stands between the brackets";
}

} // namespace

TEST(Road, LaunchOpenHelloWordRunReadItsOutputThenTypeAndComplete)
{
    freshHome();
    // Start-up as main() does it: the interpreter with its loop, the screens' routing, then the UI.
    // The interpreter starts once per process; a repeat of this test launches the UI again.
    static const bool started = [] {
        installScreenRouting();
        static QByteArray executable = QFile::encodeName(QStringLiteral(TIDEWELL_BUNDLE_DIR "/Tidewell"));
        static char* arguments[] = {executable.data(), nullptr};
        tidewell::startInterpreter(1, arguments);
        return true;
    }();
    (void)started;

    bool ran = false;
    launch([&](kit::Application& app) {
        DocumentTableView* browser = rootBrowser(app);
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser->tableView()->numberOfRows(0) == 3; }, 10000));
        PyCodeView* screen = openFromBrowser(browser, "hello_word.py");
        ASSERT_NE(screen, nullptr);
        kit::BarButtonItem* run = screen->runBarButtonItem();
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return run->view() && run->view()->isVisible(); }, 10000));
        QTest::mouseClick(run->view(), Qt::LeftButton);
        const bool shown = QTest::qWaitFor(
            [&] { return screen->consoleView()->textView()->text().contains("Hello, world!"); }, 60000);
        EXPECT_TRUE(shown) << screen->consoleView()->textView()->text().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->isScriptRun() && !screen->isClientRun(); }, 60000));
        ran = shown;
        typeAndComplete(screen);
    });
    EXPECT_TRUE(ran);
}
