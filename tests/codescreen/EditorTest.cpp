/*
 * Checks the editor of a code screen through its text and the file on disk: timed saving,
 * commenting a line out, marking an error line, themes, a save that fails and a long script. Each
 * test opens a screen with a file of its own, changes the text by keys or setText(), and reads the
 * result from the text view or with readFile(). Commenting and typing need the inner text view to
 * be first responder. Theme and line numbers come from user defaults, which are shared by the
 * process and read when a screen appears.
 */
#include "CodeScreenHarness.h"
#include "FileSizeLimit.h"

#include "Extensions/ErrorLine.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Themes/Themes.h"

#include <QElapsedTimer>

namespace {

// The code view wraps the text view that takes the keys, the selection and the focus; both are
// reached by a method called textView().
kit::TextView* innerOf(PyCodeView* screen)
{
    return screen->editorView()->textView()->textView();
}

// Asks about a single character, so a marked line has to be probed at its first and last
// positions.
bool hasBackground(kit::TextView* text, qsizetype position)
{
    return kit::findAttribute(text->attributesAt(position), kit::AttributeKey::BackgroundColor) != nullptr;
}

// The dismissal has to be finished before the screen is presented again. Each call wraps the
// screen in a new container, so a navigation controller fetched earlier must be fetched anew. The
// last wait matters because theme and line numbers are taken over at the appearance.
void reappear(ScreenWindow& shown, PyCodeView* screen)
{
    shown.home->dismiss(false);
    ASSERT_TRUE(eventually([&] { return bool(shown.home->presentedViewController() == nullptr); }));
    // Shown again as the recent-screens list shows it: no new text from the file.
    shown.home->present(new PyNavThemeView(screen), false);
    ASSERT_TRUE(eventually([&] { return screen->appearance() == kit::ViewController::Appearance::Appeared; }));
}

} // namespace

TEST(EditorAutosave, SavesASecondIntoEachFiveSecondWindowWhileTypingAndASecondAfterItStops)
{
    ScreenWindow shown;
    PyCodeView* screen = shown.create("autosave.py", "");
    kit::TextView* inner = innerOf(screen);
    ASSERT_TRUE(inner->becomeFirstResponder());
    const QString path = screen->docpath();

    // Typing without a pause: the window's save a second after the first keystroke, during the typing.
    QElapsedTimer clock;
    // Started before the first key, so the clock runs slightly ahead of the editor's own second.
    // The limit of 900 leaves 100 ms more for a slow turn.
    clock.start();
    QString typed;
    QByteArray savedWhileTyping;
    while (clock.elapsed() < 2000) {
        QTest::keyClicks(inner, "a");
        typed += QLatin1Char('a');
        // The flag covers the whole five-second window, not just the moment of writing, so it
        // holds from the first key on.
        EXPECT_TRUE(screen->editorView()->isSaving());
        if (clock.elapsed() < 900)
            EXPECT_EQ(readFile(path), "") << "nothing is saved before the second is up";
        // Keeps the main loop running, without which no save timer could fire. At 150 ms a key,
        // the pauses stay far shorter than the second that counts as a stop.
        QTest::qWait(150);
    }
    savedWhileTyping = readFile(path);
    EXPECT_FALSE(savedWhileTyping.isEmpty());
    // The save came at about one second and typing went on to two, so the file holds a part of the
    // text. Equal sizes would mean a save at each key.
    EXPECT_LT(savedWhileTyping.size(), typed.size());

    // Typing stops: all of it is on disk a second later, while the window is still open.
    EXPECT_TRUE(eventually([&] { return readFile(path) == typed.toUtf8(); }, 1500)) << readFile(path).toStdString();
    // About two seconds of typing and at most one and a half of waiting stay below five, so the
    // window has not closed yet.
    EXPECT_TRUE(screen->editorView()->isSaving());
}

// The "#" goes to the very start of the line, before the indentation. It is taken away when it is
// the first character that is not a blank, and the blanks on both sides stay: "    # x" becomes
// five spaces and "x". A "#" further along, as in "x = 1  # note", does not make the line a
// comment.
TEST(EditorComment, ToggleCommentCases)
{
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"    x = 1", "#    x = 1"},
        {"    # x", "     x"},
        {"#", ""},
        {"\t#\tx", "\t\tx"},
        {"x = 1  # note", "#x = 1  # note"},
        {"", "#"},
    };
    ScreenWindow shown;
    PyCodeView* screen = shown.create("comment.py", "");
    kit::TextView* inner = innerOf(screen);
    for (const Case& c : cases) {
        // The lines around it show that the change stays within the caret's line.
        const QString text = QStringLiteral("first\n") + QString::fromUtf8(c.line) + QStringLiteral("\nlast");
        screen->editorView()->textView()->setText(text);
        // 6 is the length of "first\n". For "    x = 1", nine characters long, the caret lands at
        // 6 + 4 = 10, inside the line, and the "#" must still go to its start.
        inner->setSelectedRange({6 + QString::fromUtf8(c.line).size() / 2, 0});
        inner->resignFirstResponder();
        screen->editorView()->toggleComment();
        EXPECT_EQ(inner->text(), text) << "only while editing: " << c.line;
        ASSERT_TRUE(inner->becomeFirstResponder());
        screen->editorView()->toggleComment();
        EXPECT_EQ(inner->text(), QStringLiteral("first\n") + QString::fromUtf8(c.expected) + QStringLiteral("\nlast"))
            << c.line;
    }
}

TEST(EditorComment, TextMenuItemReachesTheEditor)
{
    kit::TextView::setSharedMenuItems({{QStringLiteral("注解"), "toggleComment"}});
    ScreenWindow shown;
    PyCodeView* screen = shown.create("menu.py", "x = 1\n");
    kit::TextView* inner = innerOf(screen);
    ASSERT_TRUE(inner->becomeFirstResponder());
    inner->setSelectedRange({2, 0});
    // A menu item names its action by a string, so the call is made by name as well. It succeeds
    // only if toggleComment is known to Qt's meta-object system.
    ASSERT_TRUE(QMetaObject::invokeMethod(screen->editorView(), "toggleComment"));
    EXPECT_EQ(inner->text(), "#x = 1\n");
    // The menu items are shared by all text views, so they are taken out again for the tests that
    // follow.
    kit::TextView::setSharedMenuItems({});
}

// Lines are counted from 1 here. With the newlines, "two" starts at 4, "three" covers 8 to 12 and
// "four" starts at 14, which gives the positions probed below.
TEST(EditorErrorLine, ShowErrorCases)
{
    ScreenWindow shown;
    const QString text = QStringLiteral("one\ntwo\nthree\nfour\nfive");
    PyCodeView* screen = shown.create("error.py", text.toUtf8());
    kit::TextView* inner = innerOf(screen);

    // A selection that is not empty would show even a caret move that stayed on the same line.
    inner->setSelectedRange({1, 2});
    screen->editorView()->showError(0);
    EXPECT_EQ(inner->selectedRange(), (kit::TextRange{1, 2}));
    for (qsizetype p = 0; p < text.size(); ++p)
        EXPECT_FALSE(hasBackground(inner, p));

    screen->editorView()->showError(3);
    EXPECT_EQ(inner->selectedRange(), (kit::TextRange{13, 0})); // end of "three"
    EXPECT_TRUE(hasBackground(inner, 8));
    EXPECT_TRUE(hasBackground(inner, 12));
    EXPECT_FALSE(hasBackground(inner, 4));
    EXPECT_FALSE(hasBackground(inner, 14));
    // Kept in a variable because the pointer found in the next step is read after that statement
    // has ended.
    const kit::Attributes attributes = inner->attributesAt(9);
    const auto* colour = kit::findAttribute(attributes, kit::AttributeKey::BackgroundColor);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(std::get<kit::Color>(*colour), ErrorLine::color());
    EXPECT_DOUBLE_EQ(ErrorLine::color().alpha(), 0.5);

    // The same line is number 2 here and number 3 for showError(). No colour takes the mark away,
    // so a mark found after the next call would be a new one.
    screen->editorView()->highlight(2, std::nullopt);
    EXPECT_FALSE(hasBackground(inner, 9));

    // The text has five lines. A number past the last one moves the caret to the end of the text
    // and marks nothing.
    screen->editorView()->showError(9);
    EXPECT_EQ(inner->selectedRange(), (kit::TextRange{text.size(), 0}));
    for (qsizetype p = 0; p < text.size(); ++p)
        EXPECT_FALSE(hasBackground(inner, p));
}

TEST(EditorTheme, DoctextOnceThenEditsKeptAndThemeAndLineNumbersAtEachAppearance)
{
    auto& defaults = kit::UserDefaults::standard();
    defaults.setInteger(0, "theme");
    defaults.setBool(false, "shouldShowLine");
    ScreenWindow shown;
    PyCodeView* screen = shown.create("theme.py", "from file\n");
    kit::CodeView* code = screen->editorView()->textView();
    EXPECT_EQ(code->text(), "from file\n");
    // The file's text is handed to the editor once and then given up. Were it kept, the next
    // appearance would put it over the user's edits.
    EXPECT_EQ(screen->doctext(), "");
    EXPECT_EQ(code->gutterWidth(), 0);
    EXPECT_FALSE(code->showsLineNumbers());
    EXPECT_EQ(code->theme().backgroundColor(), Themes()[0].value->sourceCodeTheme()->backgroundColor());

    // This text is not in the file, so its survival shows that appearing again does not load the
    // file.
    code->setText("edited\n");
    defaults.setInteger(1, "theme");
    defaults.setBool(true, "shouldShowLine");
    reappear(shown, screen);
    EXPECT_EQ(code->text(), "edited\n");
    EXPECT_TRUE(code->showsLineNumbers());
    const Theme& dark = *Themes()[1].value;
    EXPECT_EQ(code->theme().backgroundColor(), dark.sourceCodeTheme()->backgroundColor());
    EXPECT_EQ(code->textView()->textColor(), dark.sourceCodeTheme()->color(kit::TokenKind::Plain));
    EXPECT_EQ(code->textView()->keyboardAppearance(), dark.keyboardAppearance());

    // The themed container's bars take the theme's style and background.
    auto* container = screen->navigationController();
    ASSERT_NE(container, nullptr);
    // Compared with the fixed value as well as with the theme's, so a theme that had lost its dark
    // style would fail here too.
    EXPECT_EQ(container->navigationBar()->barStyle(), kit::BarStyle::Black);
    EXPECT_EQ(container->navigationBar()->barStyle(), dark.barStyle());
    EXPECT_EQ(container->navigationBar()->barTintColor(), dark.sourceCodeTheme()->backgroundColor());
    // The embedded console's container takes the theme when its screen appears.
    EXPECT_EQ(screen->navConsoleView()->navigationBar()->barStyle(), kit::BarStyle::Black);
    EXPECT_EQ(screen->navConsoleView()->navigationBar()->barTintColor(), dark.sourceCodeTheme()->backgroundColor());
    EXPECT_EQ(screen->view()->palette().color(QPalette::Window), dark.sourceCodeTheme()->backgroundColor().toQColor());

    // Goes back to the first theme to show that the change works both ways; it also restores the
    // values set at the start.
    defaults.setInteger(0, "theme");
    defaults.setBool(false, "shouldShowLine");
    reappear(shown, screen);
    container = screen->navigationController();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->navigationBar()->barStyle(), kit::BarStyle::Default);
    EXPECT_EQ(code->gutterWidth(), 0);
}

TEST(EditorSave, FailedSaveLeavesTheOldFileWhole)
{
    ScreenWindow shown;
    // 7168 bytes of "o" against a new text of "n": any part of the new text that reached the file
    // would show in the comparison.
    const QByteArray old(7 * 1024, 'o');
    PyCodeView* screen = shown.create("atomic.py", old);
    // Small and large texts: a small one fails only when it is flushed, a large one on its write.
    for (const qsizetype size : {qsizetype(8 * 1024), qsizetype(40000)}) {
        SCOPED_TRACE(size);
        screen->editorView()->textView()->setText(QString(size, QLatin1Char('n')));
        testing::internal::CaptureStdout();
        {
            // The inner block lifts the limit before the output is collected and before the last
            // save, which has to write 40000 bytes.
            FileSizeLimit full(4096); // files may not grow past 4096 bytes while saving
            screen->saveFile();
        }
        const std::string log = testing::internal::GetCapturedStdout();

        EXPECT_EQ(readFile(screen->docpath()), old);
        EXPECT_EQ(screen->editorView()->textView()->text().size(), size) << "the editor keeps its text";
        const std::string expectedStart = "保存文件失败！file =  " + screen->docpath().toStdString() + " , err =  ";
        // The comparison stops before the reason for the error, whose wording is left open.
        EXPECT_EQ(log.substr(0, expectedStart.size()), expectedStart);
        QDir folder(shown.folder.path());
        // Hidden files are listed too, since a leftover temporary file could have a name that
        // starts with a dot.
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{"atomic.py"}) << "no temporary file left";
    }
    // The editor still holds the second text, so saving again without the limit is enough to
    // recover from the failure.
    screen->saveFile();
    EXPECT_EQ(readFile(screen->docpath()).size(), 40000);
}

// Jumping to the end of a long script while its text is still coming in, then typing: the editor holds
// the file's text once, with the typed key after it. The editor read its text as the caret moved, and
// each read put the rest of the text in again, until the window hung and the stack ran out.
TEST(EditorLongText, JumpingToTheEndWhileTheTextComesInKeepsItWhole)
{
    ScreenWindow shown;
    QByteArray script;
    // Long enough that the text view is still taking the text in when the first key arrives.
    for (int line = 0; line < 20000; ++line)
        script += "x" + QByteArray::number(line) + " = " + QByteArray::number(line) + "\n";
    PyCodeView* screen = shown.create("long.py", script);
    kit::TextView* inner = screen->editorView()->textView()->textView();
    ASSERT_TRUE(inner->becomeFirstResponder());
    // Sent with no wait before it, because a turn of the main loop could let the text finish and
    // miss the case.
    QTest::keyClick(inner, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(inner, "#");
    EXPECT_EQ(screen->editorView()->textView()->text(), QString::fromUtf8(script) + "#");
    screen->saveFile();
    EXPECT_EQ(readFile(screen->docpath()), script + "#");
}
