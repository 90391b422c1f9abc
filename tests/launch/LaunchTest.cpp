// Launching into a fresh app home and into homes that earlier launches and the user changed.
#include "LaunchHarness.h"

#include "Doc/PyCodeView.h"
#include "Doc/PyEditorView.h"
#include "Platform/UI/TextView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include "TestWait.h"

using namespace documentstest;
using namespace launchtest;

// The left-overs are planted before the launch, since the set-up that clears them is over by the
// time the callback runs. The callback then checks the folders, the text menu, the browser's rows
// and the code screen in turn, each step using what the one before it opened.
TEST(Launch, AFreshHomeGetsItsFoldersSamplesAndAnEmptiedTemporaryFolder)
{
    freshHome();
    QTemporaryDir elsewhere;
    // Lies in a temporary folder of its own, outside the app home, so its file can only vanish if
    // the clearing follows the link made below.
    const QString outside = elsewhere.path() + "/kept-outside";
    writeFile(outside + "/precious.txt", "p");
    writeFile(temporary() + "/.hidden", "h");
    writeFile(temporary() + "/.hidden-folder/inside", "h");
    writeFile(temporary() + "/left-over.png", "x");
    writeFile(temporary() + "/run/figure.png", "x");
    ASSERT_TRUE(QFile::link(outside, temporary() + "/link"));

    // Set on the callback's last line. A failed ASSERT inside the callback leaves only the
    // callback, and one that never ran would report nothing, so the flag is checked after the
    // launch.
    bool checked = false;
    const int status = launch([&](kit::Application& app) {
        ASSERT_NE(app.window(), nullptr);
        EXPECT_EQ(app.window()->tintColor(), kit::Color::srgb(120 / 255.0, 194 / 255.0, 199 / 255.0, 1.0));

        // The temporary folder keeps only its hidden entries; a link goes, not what it leads to.
        EXPECT_EQ(namesIn(temporary()), (QStringList{".hidden", ".hidden-folder"}));
        EXPECT_EQ(readFile(outside + "/precious.txt"), "p");

        EXPECT_TRUE(QFileInfo(documents() + "/site-packages").isDir());
        // Compares relative names, not contents. Two missing or empty folders would also be equal,
        // which is why the next line asks for at least one entry.
        EXPECT_EQ(treeOf(documents() + "/test-sample"), treeOf(QStringLiteral(TIDEWELL_BUNDLE_DIR "/test-sample")));
        EXPECT_FALSE(treeOf(documents() + "/test-sample").isEmpty());
        // The sample changes its name on the way: Untitled.py in the bundle becomes hello_word.py
        // in the documents folder.
        EXPECT_EQ(readFile(documents() + "/hello_word.py"), readFile(QStringLiteral(TIDEWELL_BUNDLE_DIR "/Untitled.py")));
        EXPECT_TRUE(QFileInfo(iCloudContainer() + "/Documents").isDir());

        // The editor's comment toggle is the one item of the text menu.
        const std::vector<kit::TextMenuItem>& items = kit::TextView::sharedMenuItems();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].title, text("code_note"));
        EXPECT_EQ(items[0].action, "toggleComment");

        // The Documents tab lists them, folders first; the iCloud folder made at launch gives the
        // root browser its button.
        DocumentTableView* browser = rootBrowser(app);
        ASSERT_NE(browser, nullptr);
        // The rows may arrive after the window is up, so the count is waited for before the
        // dataset is read.
        ASSERT_EVENTUALLY_EQ(browser->tableView()->numberOfRows(0), 3);
        QStringList rows;
        for (const DirInfo& entry : browser->dataset())
            rows << entry.name;
        EXPECT_EQ(rows, (QStringList{"site-packages", "test-sample", "hello_word.py"}));
        EXPECT_NE(browser->navigationItem()->leftBarButtonItem(), nullptr);

        // Tapping hello_word.py opens its code screen with its text.
        PyCodeView* screen = openFromBrowser(browser, "hello_word.py");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->docpath(), documents() + "/hello_word.py");
        const QString original = QString::fromUtf8(readFile(documents() + "/hello_word.py"));
        // The screen can be visible before its text is loaded. The caret position below is worked
        // out from this text, so the editor has to hold it first.
        ASSERT_EVENTUALLY_EQ(screen->editorView()->textView()->text(), original);

        // The text menu of the editor offers the comment toggle, which comments the caret's line.
        kit::TextView* editor = screen->editorView()->textView()->textView();
        const qsizetype printAt = original.indexOf("print(");
        ASSERT_GE(printAt, 0);
        // An empty selection two characters into "print" puts the caret inside the word. The
        // toggle therefore has to find the start of the line by itself.
        editor->setSelectedRange({printAt + 2, 0});
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), editor->mapToGlobal(QPoint(5, 5)));
        // The event goes to the viewport, the child widget of a Qt scroll area that receives such
        // events, and not to the editor around it.
        QCoreApplication::sendEvent(editor->viewport(), &event);
        QMenu* menu = nullptr;
        // The assignment inside the condition is intended: menu stays null until the active popup
        // is a QMenu, and then keeps it for the steps below.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000));
        QAction* comment = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == text("code_note"))
                comment = action;
        }
        ASSERT_NE(comment, nullptr);
        comment->trigger();
        menu->close();
        const QString commented = screen->editorView()->textView()->text();
        EXPECT_NE(commented, original);
        // printAt was measured in the old text but still falls on the same line, as a sign put at
        // the line's start moves nothing before it. With "a\nprint(" printAt is 2; in "a\n#print("
        // the search back from 2 finds the break at 1, so the line starts at 2. On the first line
        // the search gives -1 and the start is 0.
        const qsizetype lineStart = commented.lastIndexOf('\n', printAt) + 1;
        EXPECT_TRUE(commented.mid(lineStart).startsWith("#")) << commented.toStdString();
        checked = true;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(checked);
}

// Runs prepareLaunch() twice on the same home, without a window or run loop. Between the runs the
// home is changed so that a second copy would show: a file added, a sample deleted, a text edited.
// What counts is whether test-sample exists, not whether it is complete, so hello.py stays away.
TEST(Launch, ALaterLaunchCopiesAndCreatesNothing)
{
    freshHome();
    AppDelegate first;
    first.prepareLaunch();
    writeFile(documents() + "/test-sample/mine.py", "mine\n");
    QFile::remove(documents() + "/test-sample/hello.py");
    writeFile(documents() + "/hello_word.py", "edited\n");
    QDir(iCloudContainer() + "/Documents").removeRecursively();
    // A plain file now has the folder's name. The set-up has to leave it alone and neither replace
    // it nor fail.
    writeFile(iCloudContainer() + "/Documents", "a file in the way");

    AppDelegate later;
    later.prepareLaunch();
    EXPECT_TRUE(QFileInfo::exists(documents() + "/test-sample/mine.py"));
    EXPECT_FALSE(QFileInfo::exists(documents() + "/test-sample/hello.py"));
    EXPECT_EQ(readFile(documents() + "/hello_word.py"), "edited\n");
    EXPECT_EQ(readFile(iCloudContainer() + "/Documents"), "a file in the way");
    QFile::remove(iCloudContainer() + "/Documents");
}

// The counterpart of the test above: with the whole test-sample folder gone, it is copied again in
// full, while hello_word.py is still there and keeps the user's text.
TEST(Launch, DeletedSamplesComeBackAndAnEditedHelloWordIsKept)
{
    freshHome();
    AppDelegate first;
    first.prepareLaunch();
    QDir(documents() + "/test-sample").removeRecursively();
    writeFile(documents() + "/hello_word.py", "the user's text\n");

    AppDelegate later;
    later.prepareLaunch();
    EXPECT_EQ(treeOf(documents() + "/test-sample"), treeOf(QStringLiteral(TIDEWELL_BUNDLE_DIR "/test-sample")));
    EXPECT_EQ(readFile(documents() + "/hello_word.py"), "the user's text\n");
}

// The set-up asks only whether something has the name, not whether it is a folder. The samples
// checked at the end come after that step, so they show that it did not stop there.
TEST(Launch, AFileNamedSitePackagesCountsAsPresentAndTheSetUpGoesOn)
{
    freshHome();
    writeFile(documents() + "/site-packages", "not a folder");
    AppDelegate delegate; // no window: no tint, the rest runs
    EXPECT_EQ(delegate.window(), nullptr);
    delegate.prepareLaunch();
    EXPECT_EQ(readFile(documents() + "/site-packages"), "not a folder");
    EXPECT_TRUE(QFileInfo(documents() + "/test-sample").isDir());
    EXPECT_TRUE(QFileInfo::exists(documents() + "/hello_word.py"));
}

TEST(Launch, TheRootBrowserOffersTheICloudFolderOnceItExists)
{
    freshHome();
    AppDelegate delegate;
    delegate.prepareLaunch();
    ASSERT_TRUE(QFileInfo(iCloudContainer() + "/Documents").isDir());
    writeFile(iCloudContainer() + "/Documents/cloud.py", "print('cloud')\n");

    Browser root(documents());
    // The button belongs to the browser that stands at the root path, so the path is set before
    // the test waits for it.
    root.browser->setDocPath(DocumentTableView::rootDocPath());
    kit::BarButtonItem* button = nullptr;
    // Polls because the button may appear only after events have run; button stays null until
    // then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (button = root.browser->navigationItem()->leftBarButtonItem()); }, 5000));
    ASSERT_NE(button->view(), nullptr);
    QTest::mouseClick(button->view(), Qt::LeftButton);
    // Two controllers on the stack are the root browser and the iCloud browser pushed by the
    // click.
    ASSERT_EVENTUALLY_EQ(root.navigation->viewControllers().size(), 2);
    auto* cloud = qobject_cast<DocumentTableView*>(root.navigation->topViewController());
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->title(), "iCloud");
    EXPECT_EQ(cloud->docPath(), iCloudContainer() + "/Documents");
    ASSERT_EVENTUALLY_EQ(cloud->dataset().size(), 1);
    EXPECT_EQ(cloud->dataset().first().name, "cloud.py");
    // The iCloud browser offers only the add button.
    EXPECT_EQ(cloud->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_NE(cloud->navigationItem()->rightBarButtonItem(), nullptr);
}

TEST(Launch, WithoutTheICloudFolderTheRootBrowserHasNoICloudButton)
{
    freshHome(); // the iCloud documents folder is gone
    Browser root(documents());
    root.browser->setDocPath(DocumentTableView::rootDocPath());
    root.browser->loadViewIfNeeded();
    // Lets events that are already queued run, so that a button set by one of them would be seen.
    // The add button checked last shows that the bar was filled at all.
    QCoreApplication::processEvents();
    EXPECT_EQ(root.browser->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_NE(root.browser->navigationItem()->rightBarButtonItem(), nullptr);
}

TEST(Launch, AFailedSitePackagesCreationIsLoggedAndEndsTheSetUp)
{
    freshHome();
    // The documents folder itself has gone: "site-packages" cannot be made in it.
    QDir(documents()).removeRecursively();
    writeFile(temporary() + "/left-over.txt", "x");
    // Capturing covers only the set-up and ends before the first check, so that the test's own
    // failure messages are not swallowed.
    testing::internal::CaptureStdout();
    AppDelegate delegate;
    delegate.prepareLaunch();
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), '\n');
    // No samples and no iCloud folder; the temporary folder was still emptied before.
    EXPECT_FALSE(QFileInfo::exists(documents() + "/test-sample"));
    // hello_word.py and the iCloud folder are made after site-packages, so their absence shows
    // that the set-up ended at the failed step.
    EXPECT_FALSE(QFileInfo::exists(documents() + "/hello_word.py"));
    EXPECT_FALSE(QFileInfo::exists(iCloudContainer() + "/Documents"));
    EXPECT_TRUE(namesIn(temporary()).isEmpty());
    // Puts back the folder removed above, as the app home outlasts this test.
    QDir().mkpath(documents());
}
