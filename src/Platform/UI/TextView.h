#pragma once
#include "Platform/UI/Color.h"
#include "Platform/UI/TextViewAttributedString.h"
#include "Platform/UI/TextViewDelegate.h"
#include "Platform/UI/TextViewRange.h"
#include "Platform/UI/TextViewUndoManager.h"
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QMarginsF>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCharFormat>
#include <functional>
#include <optional>
#include <vector>

namespace kit {

class TextViewImageHandler;

// An item that every text view adds to its context menu where some object answers its action: the
// view's delegate or one of the view's ancestors, whichever first has an invokable method of that name
// without arguments.
struct TextMenuItem {
    QString title;
    QByteArray action;
};

// A scrolling, editable text. Positions and ranges count UTF-16 units, as QString does. Every change
// the user makes (typed keys, line breaks, tabs, deletions, cut, paste, undo and redo) is first put to
// the delegate as a range and its replacement; a change it refuses does not happen. Changes made
// through the methods below are not put to the delegate; those that edit the text (insertText,
// replace) tell it afterwards and can be undone. A carriage return is kept as a line break.
class TextView : public QPlainTextEdit {
    Q_OBJECT
public:
    enum class KeyboardAppearance { Default = 0, Dark = 1 };

    // One line on screen, for drawing beside the text: its 0-based number and its place in the viewport.
    struct VisibleLine {
        int lineIndex = 0;
        qreal top = 0;
        qreal height = 0;
    };

    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    TextViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextViewDelegate* delegate) { m_delegate = delegate; }

    // The whole text. Setting it keeps no undo steps and tells the delegate nothing. A long text shows
    // its start at once and takes in the rest from the event loop; reading the text, its length or a
    // range of it, or changing it, takes in the rest first.
    QString text() const;
    void setText(const QString& text);
    // Some of the text set last is still to come in.
    bool isLoading() const { return !m_pendingText.isEmpty(); }
    // The number of lines of the text set last, those still to come in counted too.
    qsizetype lineCount() const { return document()->blockCount() + m_pendingLineBreaks; }
    qsizetype length() const;
    // The text of a range, or none when the range is outside the text.
    std::optional<QString> textIn(TextRange range) const;

    TextRange selectedRange() const;
    void setSelectedRange(TextRange range);

    // Replaces the selection by the text and leaves the caret after it.
    void insertText(const QString& text);
    // Replaces a range (clamped to the text) and leaves the caret after the new text.
    void replace(TextRange range, const QString& text);

    // The tokenizer looking backward from a position: the word or line that encloses it, or none.
    // A word is a run of letters, digits, marks and "_"; the word that ends at the position counts.
    // A line is the text between line breaks, without its terminator; an empty line is empty there.
    std::optional<TextRange> enclosingWordRange(qsizetype position) const;
    std::optional<TextRange> enclosingLineRange(qsizetype position) const;
    // Every line's range, without its terminator.
    std::vector<TextRange> lineRanges() const;

    // Attributes of the text storage over a range: foreground and background colour, font.
    void addAttribute(AttributeKey key, const AttributeValue& value, TextRange range);
    void removeAttribute(AttributeKey key, TextRange range);
    Attributes attributesAt(qsizetype position) const;
    // What a position shows: the stored attributes with any colouring of a highlighter over them.
    QTextCharFormat displayedFormatAt(qsizetype position) const;

    AttributedString attributedText() const;
    void setAttributedText(const AttributedString& text);
    // Appends at the end of the text without moving the view; fast for long outputs.
    void appendAttributedText(const AttributedString& text);
    // Replaces a range of the text storage (for rewriting the tail of an output).
    void replaceAttributedText(TextRange range, const AttributedString& text);

    void scrollRangeToVisible(TextRange range);
    // Scrolls the last character into view; nothing for an empty text.
    void scrollToBottom();

    // Space kept free around the text, as the text's margins.
    QMarginsF contentInset() const { return m_contentInset; }
    void setContentInset(const QMarginsF& inset);
    // Kept for the owner; the desktop scroll bars are not inset.
    QMarginsF scrollIndicatorInsets() const { return m_scrollIndicatorInsets; }
    void setScrollIndicatorInsets(const QMarginsF& insets) { m_scrollIndicatorInsets = insets; }

    bool isEditable() const { return !isReadOnly(); }
    void setEditable(bool editable);
    Color textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    KeyboardAppearance keyboardAppearance() const { return m_keyboardAppearance; }
    void setKeyboardAppearance(KeyboardAppearance appearance) { m_keyboardAppearance = appearance; }

    // The view's undo steps (the base class's undo() and redo() do nothing here).
    TextViewUndoManager* undoManager() { return &m_undoManager; }

    // Shown as the keyboard's strip at the bottom of the window while this view is being edited
    // (kit::Keyboard borrows it meanwhile); the text view does not own it.
    QWidget* inputAccessoryView() const { return m_inputAccessoryView; }
    void setInputAccessoryView(QWidget* view);

    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const { return m_firstResponder; }

    std::vector<VisibleLine> visibleLines() const;

    static void setSharedMenuItems(std::vector<TextMenuItem> items);
    static const std::vector<TextMenuItem>& sharedMenuItems();

    // Where the caret is drawn for a position, in viewport coordinates; an empty rectangle draws none.
    // The standard caret is a thin bar before the position.
    virtual QRect caretRect(qsizetype position) const;

    // The undo manager's way in: ask the delegate about a change and make it without recording it.
    bool askToChange(TextRange range, const QString& replacement);
    void applyReplayedEdit(TextRange range, const QString& replacement);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum class Origin { Typed, Program, Replay };
    TextRange clamped(TextRange range) const;
    QTextCursor cursorFor(TextRange range) const;
    // Gives each stretch of one stored format in the range the attributes `rewrite` makes of its
    // format (none where no fragment holds it); a stretch it answers with none is left as it is.
    using AttributeRewrite = std::function<std::optional<Attributes>(const std::optional<QTextCharFormat>&)>;
    void rewriteAttributes(TextRange range, const AttributeRewrite& rewrite);
    // Makes one edit, records it for undo and, unless told otherwise, tells the delegate.
    void edit(TextRange range, const QString& replacement, Origin origin);
    // A user change: asked first, made when allowed.
    void userChange(TextRange range, const QString& replacement);
    bool deleteByKey(QKeyEvent* event);
    void cutSelection();
    void pasteClipboard();
    void deleteSelection();
    void noticeSelection();
    void noticeContentsChange(int position, int removed, int added);
    void beginEditing();
    void endEditing();
    void applyMargins();
    QObject* responderFor(const QByteArray& action) const;
    bool showsCaret() const;
    // Takes in the rest of a long text: for about `budgetMs`, or all of it when negative.
    void loadPendingText(qint64 budgetMs) const;
    void finishLoading() const;
    void restartCaretBlink();

    TextViewDelegate* m_delegate = nullptr;
    TextViewUndoManager m_undoManager{*this};
    TextViewImageHandler* m_imageHandler = nullptr;
    QPointer<QWidget> m_inputAccessoryView;
    QMarginsF m_contentInset;
    QMarginsF m_scrollIndicatorInsets;
    Color m_textColor = Color::black();
    KeyboardAppearance m_keyboardAppearance = KeyboardAppearance::Default;
    TextRange m_lastSelection;
    int m_internalChanges = 0;   // nesting of the view's own edits of the document
    bool m_firstResponder = false;
    bool m_editing = false;
    QBasicTimer m_caretBlink;
    QBasicTimer m_loading;
    QString m_pendingText;     // the text set last, while its end is still to come in
    qsizetype m_pendingFrom = 0;
    qsizetype m_pendingLineBreaks = 0; // in the text still to come in
    QElapsedTimer m_scrollRangeTold;     // since the scroll range last took in the parts come in
    bool m_caretOn = false;
    QRect m_drawnCaret;
};

} // namespace kit
