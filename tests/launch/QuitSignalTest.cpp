// SIGTERM, SIGHUP and SIGINT (Ctrl+C in its terminal) end the launched app as closing its window does: what was typed is saved.
#include "LaunchHarness.h"

#include "Doc/PyEditorView.h"
#include "Platform/UI/TextView.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

using namespace documentstest;
using namespace launchtest;

TEST(QuitSignal, TerminationSavesTheOpenScriptsAndQuits)
{
    // The script is written anew for each signal, so text saved in one round cannot satisfy the
    // check of the next.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        freshHome();
        writeFile(documents() + "/typed.py", "print(1)\n");
        bool windowClosed = false;
        launch([&](kit::Application& app) {
            PyCodeView* screen = openFromBrowser(rootBrowser(app), "typed.py");
            ASSERT_NE(screen, nullptr);
            kit::TextView* inner = screen->editorView()->textView()->textView();
            ASSERT_TRUE(inner->becomeFirstResponder());
            QTest::keyClick(inner, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(inner, "x = 2");
            ASSERT_EQ(readFile(documents() + "/typed.py"), "print(1)\n") << "not saved yet";
            ASSERT_EQ(::kill(::getpid(), signal), 0);
            // kill() reports only that the signal was sent; this wait keeps the event loop turning
            // so that the window can close. The result stays false if an assertion leaves the
            // lambda early.
            windowClosed = QTest::qWaitFor([&] { return !app.window()->isVisible(); }, 5000);
        });
        EXPECT_TRUE(windowClosed) << "the signal closes the window as the user does";
        // Ctrl+End put the caret after the final newline, so the typed text forms a second line,
        // without a newline of its own.
        EXPECT_EQ(readFile(documents() + "/typed.py"), "print(1)\nx = 2");
    }
}
