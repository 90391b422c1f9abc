/*
 * Checks the registry that keeps recently opened code screens and decides which files get a
 * preview instead. A path that is already listed gives back its screen and moves it to the front;
 * a new path makes a screen and may push the oldest out. The registry is a single object shared by
 * the tests, so each one uses paths in its own temporary folder and cannot meet screens left by
 * another.
 */
#include "CodeScreenHarness.h"

#include "Doc/PyWebView.h"
#include "Util/DirInfo.h"

#include <QFileInfo>

namespace {

QStringList pathsOf(const QList<PyCodeView*>& screens)
{
    QStringList paths;
    for (PyCodeView* screen : screens)
        paths << screen->docpath();
    return paths;
}

} // namespace

TEST(CodeRegistry, NineScreensMostRecentFirstAndReuse)
{
    QTemporaryDir folder;
    CodeUtils& registry = CodeUtils::shard();
    EXPECT_EQ(registry.maxCount(), 9);
    QList<PyCodeView*> made;
    // Ten new paths for nine places also push out whatever earlier tests had left in the list.
    for (int i = 1; i <= 10; ++i) {
        const QString path = folder.filePath(QStringLiteral("s%1.py").arg(i));
        made << registry.getViewOrCreate(path, QStringLiteral("s%1.py").arg(i));
        EXPECT_EQ(registry.itemList().first(), made.last());
    }
    ASSERT_EQ(registry.itemList().size(), 9);
    // The first screen may be gone by now, so its pointer is compared but not followed.
    EXPECT_FALSE(registry.itemList().contains(made.first())) << "the tenth path pushed the oldest out";
    QStringList expected;
    for (int i = 10; i >= 2; --i)
        expected << folder.filePath(QStringLiteral("s%1.py").arg(i));
    EXPECT_EQ(pathsOf(registry.itemList()), expected);

    // Reopening the fourth entry returns that screen, now first, with its first title.
    PyCodeView* fourth = registry.itemList().at(3);
    testing::internal::CaptureStdout();
    // The new name reaches the log but not the title, which stays as it was when the screen was
    // made.
    PyCodeView* again = registry.getViewOrCreate(fourth->docpath(), "other");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "file cache  other\n");
    EXPECT_EQ(again, fourth);
    EXPECT_EQ(again->title(), QStringLiteral("s7.py \u25BE"));
    // Taking s7 out and putting it in front gives s7, s10, s9, s8, s6 and so on: the others keep
    // their order.
    expected.move(3, 0);
    EXPECT_EQ(pathsOf(registry.itemList()), expected);

    // Reopening the front screen changes nothing.
    const QList<PyCodeView*> before = registry.itemList();
    EXPECT_EQ(registry.getViewOrCreate(before.first()->docpath(), "x"), before.first());
    EXPECT_EQ(registry.itemList(), before);
}

// The test opens five different paths, fewer than the nine places, so no screen it compares is
// pushed out on the way.
TEST(CodeRegistry, TitlesAndPathForms)
{
    QTemporaryDir folder;
    CodeUtils& registry = CodeUtils::shard();
    PyCodeView* a = registry.getViewOrCreate(folder.filePath("a.py"), "a.py");
    EXPECT_EQ(a->title(), QStringLiteral("a.py \u25BE"));
    EXPECT_EQ(registry.getViewOrCreate(folder.filePath("a.py"), "b"), a);
    EXPECT_EQ(a->title(), QStringLiteral("a.py \u25BE"));

    // Composed and decomposed forms of a name are one path; case is not ignored.
    const QString composed = folder.filePath(QStringLiteral("caf\u00E9.py"));
    // An "e" followed by a combining accent, which is a different string from the single character
    // above but the same name.
    const QString decomposed = folder.filePath(QStringLiteral("cafe\u0301.py"));
    PyCodeView* cafe = registry.getViewOrCreate(composed, "café");
    EXPECT_EQ(registry.getViewOrCreate(decomposed, "café"), cafe);
    EXPECT_NE(registry.getViewOrCreate(folder.filePath("A.py"), "A.py"), a);

    // Two paths to one file (through a link) give two screens.
    writeFile(folder.filePath("real.py"), "x = 1\n");
    // The registry goes by the path as given and does not follow the link to the file.
    ASSERT_TRUE(QFile::link(folder.filePath("real.py"), folder.filePath("link.py")));
    EXPECT_NE(registry.getViewOrCreate(folder.filePath("real.py"), "real.py"),
              registry.getViewOrCreate(folder.filePath("link.py"), "link.py"));
}

TEST(CodeRegistry, DroppedScreenOnDisplayStaysUntilDismissedAndSavesFirst)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("dropped.py", "");
    kit::TextView* inner = screen->editorView()->textView()->textView();
    ASSERT_TRUE(inner->becomeFirstResponder());
    QTest::keyClicks(inner, "typed before the drop");
    // Turns null when the screen is deleted, so it can be asked about safely after the registry
    // has let go.
    QPointer<PyCodeView> watched = screen;
    for (int i = 0; i < 9; ++i)
        CodeUtils::shard().getViewOrCreate(shown.path(QStringLiteral("other%1.py").arg(i)), "other");
    EXPECT_FALSE(CodeUtils::shard().itemList().contains(screen));
    // Read with no wait, so the text was saved by the drop itself and not by the timed save a
    // second after typing.
    EXPECT_EQ(readFile(shown.path("dropped.py")), "typed before the drop");
    // Gives a pending deletion the chance to run. Without this turn the next check could pass too
    // early.
    QTest::qWait(20);
    ASSERT_TRUE(watched) << "still on display";
    EXPECT_NE(watched->window(), nullptr);

    // A later opener of the path gets a new screen.
    PyCodeView* fresh = CodeUtils::shard().getViewOrCreate(shown.path("dropped.py"), "dropped.py");
    // The old screen still exists but has left the list, so the registry cannot find it for this
    // path.
    EXPECT_NE(fresh, watched.data());

    shown.home->dismiss(false);
    ASSERT_TRUE(eventually([&] { return bool(!watched); }));
}

// Up to 1048576 bytes the extension decides, and above that the file is previewed whatever it is
// called: "b.csv" is one byte over, and "b" has no extension at all. The comparison minds case, so
// "a.png" is previewed and "a.PNG" is not.
TEST(CodeRegistry, PreviewDecision)
{
    QTemporaryDir folder;
    ScreenWindow shown;
    struct Case {
        const char* name;
        qint64 size;
        bool previewed;
    } cases[] = {
        {"a.PNG", 10, false}, {"a.csv", 1048576, false}, {"a", 10, false}, {"a.py", 2000, false},
        {"a.png", 10, true}, {"b.csv", 1048577, true}, {"b", 2000000, true}, {"a.html", 5, true},
    };
    for (const Case& c : cases) {
        DirInfo dir;
        dir.name = c.name;
        dir.path = folder.filePath(c.name);
        const QString name = QString::fromUtf8(c.name);
        // Without a dot, section() would return the whole name, and "a" would count as its own
        // extension.
        dir.pathEx = name.contains('.') ? name.section('.', -1) : QString();
        // No file is written here, so the size can come from nowhere but this field.
        dir.iSize = c.size;
        EXPECT_EQ(CodeUtils::shard().openWebView(shown.home, dir), c.previewed) << c.name;
        auto* container = qobject_cast<kit::NavigationController*>(shown.home->presentedViewController());
        EXPECT_EQ(container != nullptr, c.previewed) << c.name;
        if (container) {
            EXPECT_EQ(qobject_cast<PyNavThemeView*>(container), nullptr);
            auto* preview = qobject_cast<PyWebView*>(container->topViewController());
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(preview->path(), dir.path);
            EXPECT_EQ(preview->title(), dir.name);
            // The next case must start with nothing presented, or it would find this preview and
            // take it for its own.
            shown.home->dismiss(false);
            ASSERT_TRUE(eventually([&] { return bool(shown.home->presentedViewController() == nullptr); }));
        }
    }
}
