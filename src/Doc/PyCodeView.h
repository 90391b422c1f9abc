#pragma once
#include "Doc/PyConsoleView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Toolbar.h"
#include "Platform/UI/ViewController.h"
#include "Util/ScriptFile.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <utility>

class PyEditorView;
class PyNavThemeView;

namespace kit {
class AlertController;
class BarButtonItem;
} // namespace kit

// The screen in which one script file is edited and run: the editor fills it, a console pane covers
// its bottom 40 % while output is shown, and an input bar at the bottom answers the script's input().
// Screens are made by the registry (CodeUtils), one per file path, and stay registered, with their
// text, console and run state, after the user closes them. The screen's hash() names it in every
// request to Python and in every bridge call that addresses it.
class PyCodeView : public kit::ViewController, public kit::TextFieldDelegate {
    Q_OBJECT
public:
    explicit PyCodeView(QObject* parent = nullptr);
    ~PyCodeView() override;

    // The file's absolute path, set once by the registry.
    QString docpath() const { return m_docpath; }
    void setDocpath(const QString& path)
    {
        m_docpath = path;
        m_file.setPath(path);
    }
    // Text the editor loads the next time it sets up (then emptied); set by the opener, who has just
    // read it from the file. The editor works with "\n" line breaks; the file keeps its own.
    QString doctext() const { return m_doctext; }
    void setDoctext(const QString& text);
    QString takeDoctext() { return std::exchange(m_doctext, QString()); }
    // The controller that presented this screen; it presents the next one when the user switches files.
    kit::ViewController* docView() const { return m_docView; }
    void setDocView(kit::ViewController* controller) { m_docView = controller; }

    PyEditorView* editorView() const { return m_editorView; }
    PyConsoleView* consoleView() const { return m_consoleView; }
    // The maximised console, once one was opened; it keeps receiving output after it is closed.
    PyConsoleView* maxConsoleView() const { return m_maxConsoleView; }
    PyNavThemeView* navConsoleView() const { return m_navConsoleView; }

    // The run state: the Python side reported the script running; a run, stop or tool request was
    // written and not yet answered.
    bool isScriptRun() const { return m_isScriptRun; }
    bool isClientRun() const { return m_isClientRun; }

    kit::TextField* textField() const { return m_textField; }
    kit::Toolbar* toolbarEx() const { return m_toolbarEx; }
    kit::BarButtonItem* runBarButtonItem() const { return m_runBarButtonItem; }
    kit::BarButtonItem* stopBarButtonItem() const { return m_stopBarButtonItem; }
    kit::BarButtonItem* toolBarButtonItem() const { return m_toolBarButtonItem; }
    kit::Button* titleButton() const { return m_titleButton; }

    // Writes the editor's text to the file as UTF-8 in the file's own line breaks, replacing it whole
    // or not at all. A failure is logged and shown once in an alert (again only after a save has
    // succeeded); the text stays in the editor. A file another program changed meanwhile is not
    // overwritten: the user chooses between the two texts. A file deleted or renamed meanwhile is
    // written again only when the user has edited the text.
    void saveFile();
    // The editor's own save after typing: as saveFile, but the disk's work runs on a worker thread so
    // that typing never waits for the disk; a failure or a file changed elsewhere shows once it is done.
    // A save asked for while one runs follows it.
    void autosave();
    // The same when the app quits or its window closes: nothing is asked and no alert is shown; where
    // another program changed the file, the user's text goes to a file beside it. Returns why the disk
    // refused the user's text, none when it is safe.
    std::optional<QString> saveBeforeQuit();
    // The user changed the editor's text since it was last loaded or saved.
    bool hasUnsavedEdits() const;
    // The Python side's run-state report.
    void setScriptStatus(bool running);
    // Reads the file again into the editor (after a tool rewrote it); a failed read changes nothing.
    void reLoadFile();

    // Back: saves and dismisses; the screen stays registered.
    void doBack();
    void doRun();
    void doStop();
    // Runs a tool ("black", "2to3") over the saved file.
    void doRunCommand(const QString& command);
    // Asks for completions of the code before the caret, unless a request is pending.
    void doRunCompletion(const QString& codeBeforeCaret);
    // Hides or shows the console pane and sets the editor's bottom insets to match.
    void showConsole(bool isHidden);
    // The console pane is hidden (or was never made).
    bool isConsoleHidden() const;
    // Error output has reached the console pane; outside a run it is a tool's failure, and the pane
    // opens so that the user reads it.
    void errorPrinted();

    // What the script delivers: text for the console pane (error text opens it, as errorPrinted) and
    // for the maximised console, images for each, the failing line and completions for the editor.
    // Each does nothing while its part is absent.
    void printInConsole(const QString& text, const kit::Color& color, bool isError);
    void printInMaxConsole(const QString& text, const kit::Color& color);
    void printImageInConsole(const QString& path);
    void printImageInMaxConsole(const QString& path);
    void showError(qint64 line);
    void setCompletCode(const QStringList& suggestions, const QStringList& completions, const QStringList& typenames);
    // Gives way to the screen of another file, presented by this screen's docView.
    void doOpenFile(const QString& path, const QString& title, const QString& doctext);
    // Offers the file as last saved to the rest of the desktop, anchored on the tools button.
    void doShare();
    // Opens a full-screen copy of the console that keeps receiving output.
    void showMaxConsole();
    // The tools menu, in a popover anchored on the tapped bar button.
    void doTool(kit::BarButtonItem* sender);
    // The list of recent screens, in a popover anchored on the tapped title button.
    void doModelInfo(kit::Button* sender);

    // The input bar: return sends the answer; textFieldHiddle closes the bar; input opens it.
    bool textFieldShouldReturn(kit::TextField* field) override;
    void textFieldHiddle();
    void input(const QString& prompt);

    // The bottom inset that keeps the editor's last lines clear of the bar at the bottom.
    static constexpr int closedConsoleInset = 40;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    // Saving (PyCodeViewSaving.cpp). `then` runs once the file is settled: at once, or after the
    // user has answered the question about a file changed on disk.
    using AlertShower = std::function<void(kit::ViewController* presenter)>;
    void saveThen(std::function<void()> then);
    // Saves for a screen about to go away; `leave` gets what presents the save's alerts later,
    // from the screen then on display.
    void leaveAfterSaving(const std::function<void(AlertShower showAlerts)>& leave);
    void writeEditorText();
    // Writes the editor's text; the reason, logged, when the disk refused it.
    std::optional<QString> writeEditorTextQuietly();
    // Shows why the disk refused the text, unless that was shown already since the last good save.
    void showSaveFailure(const QString& reason);
    // Acts on the outcome of the last autosave, once it is in; false when there was none to act on.
    bool settleAutosave();
    void autosaveFinished();
    // The autosave wrote the text: saved, unless the user typed meanwhile.
    void noteAutosaved();
    void takeTheirs();
    void askKeepMineOrTakeTheirs(std::function<void()> then);
    void logSaveFailure(const QString& reason);
    bool showAlert(kit::AlertController* alert);

    void keyboardWillShow(const kit::Notification& notification);
    void keyboardWillHide(const kit::Notification& notification);
    void buildBarItems();
    void buildInputBar();
    void showRightItems(kit::BarButtonItem* runOrStop);
    // Saves, then hands the request to Python unless the disk refused the text (shown again).
    void saveThenRequest(const QString& request);
    void closeKeyboardOfEditor();
    // Puts the completion bar on top of a keyboard that high.
    void placeCompletionBar(int keyboardHeight);
    int viewHeight() const;

    QString m_docpath;
    QString m_doctext;
    QPointer<kit::ViewController> m_docView;
    PyEditorView* m_editorView = nullptr;
    PyConsoleView* m_consoleView = nullptr;
    QPointer<PyConsoleView> m_maxConsoleView;
    PyNavThemeView* m_navConsoleView = nullptr;
    bool m_isScriptRun = false;
    bool m_isClientRun = false;
    QPointer<kit::TextField> m_textField;
    QPointer<kit::Toolbar> m_toolbarEx;
    kit::BarButtonItem* m_runBarButtonItem = nullptr;
    kit::BarButtonItem* m_stopBarButtonItem = nullptr;
    kit::BarButtonItem* m_toolBarButtonItem = nullptr;
    QPointer<kit::Button> m_titleButton;
    kit::NotificationCenter& m_notify;

    ScriptFile m_file;
    enum class AlertMode { Present, AfterLeaving };
    AlertMode m_alertMode = AlertMode::Present;
    QList<kit::AlertController*> m_alertsAfterLeaving;
    QPointer<kit::AlertController> m_changeQuestion;
    bool m_saveFailureShown = false;
    QString m_textWrittenBeside; // the text last put beside a file changed elsewhere, at quit
    quint64 m_autosavedEdits = 0; // the editor's edit count when the running autosave took its text
    bool m_autosaveAgain = false;
};
