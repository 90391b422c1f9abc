#pragma once
#include "Platform/CodeView/CodeView.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/TextViewDelegate.h"
#include "Platform/UI/ViewController.h"
#include "Themes/Theme.h"

#include <QPointer>
#include <QStringList>
#include <optional>

class PyCodeView;
class QTimer;
class PyCompView;
class PyKeyView;
namespace kit {
class Button;
} // namespace kit

// The editor of one code screen: it hosts the code view, applies the current theme and the
// line-number switch each time it appears, loads the text an opener left in the screen's `doctext`,
// saves by itself (on a worker thread) a second after an edit (at most one such save per five-second
// window) and a second after typing stops, toggles a line's comment mark and marks the line on which a
// script failed. What typing does (the typing rules, completion, the key bar's popup) is in the
// editor's files of its own.
class PyEditorView : public kit::ViewController, public kit::CodeViewDelegate, public kit::TextViewDelegate {
    Q_OBJECT
public:
    explicit PyEditorView(QObject* parent = nullptr);
    ~PyEditorView() override;

    // The code view, created with the editor and owned by it.
    kit::CodeView* textView() const { return m_textView; }

    PyCodeView* codeView() const { return m_codeView; }
    void setCodeView(PyCodeView* screen) { m_codeView = screen; }
    QString docpath() const { return m_docpath; }
    void setDocpath(const QString& path) { m_docpath = path; }
    qint64 codeHash() const { return m_codeHash; }
    void setCodeHash(qint64 hash) { m_codeHash = hash; }
    // An autosave window is open: edits now schedule no save.
    bool isSaving() const { return m_isSaving; }
    // The user changed the text since it was last loaded or saved.
    bool isEdited() const { return m_isEdited; }
    void setEdited(bool edited) { m_isEdited = edited; }
    // How many changes the user has made to the text so far.
    quint64 editCount() const { return m_editCount; }

    // The key bar (the inner text view's input accessory), the completion bar and the key bar's
    // long-press popup with the buttons it now shows.
    PyKeyView* keyView() const { return m_keyView; }
    PyCompView* suggestionsCollectionView() const { return m_suggestionsCollectionView; }
    QWidget* longView() const { return m_longView; }
    const QList<kit::Button*>& longItems() const { return m_longItems; }
    // The key bar's height once its view is loaded, else 0.
    int keyBarHeight() const;
    // Puts the completion bar with its left edge at `left` and its bottom at `bottom`, on top.
    void placeCompletionBar(int left, int bottom);
    void hideCompletionBar();

    // The text, with "\n" line breaks; replacing it leaves the edited flag alone.
    QString text() const;
    void setText(const QString& text);
    // Room below the last line; the scroll indicators keep clear of it too, or are reset.
    void setBottomInset(qreal inset, bool resetScrollIndicators);
    // The text gives up the keyboard when it has it.
    void resignKeyboard();

    // The indentation string, read from the user default "indentation" at every use ("  " when absent).
    static QString indentation();

    // Typing rules: a typed or key-bar text may become an editing action instead (indenting,
    // closing pairs, undo, redo, paste, auto-indent); answers whether the text view may still
    // apply the change itself.
    bool textViewShouldChangeText(kit::TextView* textView, kit::TextRange range, const QString& text) override;
    void insertTab();
    // A key's text, as if typed at the caret: through the typing rules, then inserted when they let
    // it through. The key click sounds either way.
    void insertChar(const std::optional<QString>& text);
    // Moves the caret one character from the start of the selection.
    void moveLRTab(bool isLeft);

    // The last completion result: the texts shown, the texts inserted and their kinds.
    QStringList suggestions() const { return m_suggestions; }
    QStringList completions() const { return m_completions; }
    QStringList typenames() const { return m_typenames; }
    // An answer was stored in this turn of the main loop; later answers of the same turn are dropped.
    bool isLoadOver() const { return m_isLoadOver; }
    void setCompletCode(const QStringList& suggestions, const QStringList& completions, const QStringList& typenames);
    // How many of the stored answers the completion bar may offer at the caret now.
    int numberOfSuggestionsInInputAssistantView() const;
    // Inserts the answer at `index` (a pick in the completion bar).
    void inputAssistantView(int index);


    // Applies a theme and the line-number switch, and reloads the text (the screen's pending
    // `doctext` when there is one).
    void setup(const Theme& theme);
    // Comments or uncomments the caret's line; the action of the text menu's "code_note" item.
    Q_INVOKABLE void toggleComment();
    // Puts the caret at the end of 1-based line `line` and gives that line the error background.
    void showError(qint64 line);
    // Sets or removes the background of 0-based line `index`.
    void highlight(qsizetype index, const std::optional<kit::Color>& color);

    // Code view delegate.
    void didChangeText(kit::CodeView* codeView) override;
    std::unique_ptr<kit::Lexer> lexerForSource(const QString& source) override;

    // Inner text view delegate.
    bool textViewShouldBeginEditing(kit::TextView* textView) override;
    void textViewDidChange(kit::TextView* textView) override;
    void textViewDidChangeSelection(kit::TextView* textView) override;
    void textViewDidScroll(kit::TextView* textView) override;

    // How long after an edit the file is saved, and how long the autosave window stays open.
    static constexpr int autosaveDelayMs = 1000;
    static constexpr int autosaveWindowMs = 5000;

    // The key bar's popup of alternatives: opened over a key at `point` (in the editor's view) with
    // the key's size, its highlight moved by one, cleared, and finished (the highlighted text typed).
    void showLongView(const QString& title, QPoint point, QSize size);
    void moveLongView(bool isLeft);
    void moveLongNone();
    void doneLongView();
    // The popup goes without typing anything (the press was taken away).
    void cancelLongView();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void saveWhenTypingStops();

    QPointer<kit::CodeView> m_textView;
    QPointer<PyCodeView> m_codeView;
    QString m_docpath;
    qint64 m_codeHash = 0;
    bool m_isSaving = false;
    bool m_isEdited = false;
    quint64 m_editCount = 0;
    QTimer* m_typingStopped = nullptr;
    QStringList m_suggestions;
    QStringList m_completions;
    QStringList m_typenames;
    bool m_isLoadOver = false;
    PyKeyView* m_keyView = nullptr;
    PyCompView* m_suggestionsCollectionView = nullptr;
    QPointer<QWidget> m_longView;
    QList<kit::Button*> m_longItems;
};
