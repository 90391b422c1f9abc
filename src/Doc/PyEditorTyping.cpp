// The editor's typing rules: texts that become editing actions (indenting, pairs, undo, redo,
// paste, auto-indent after a line break) and caret moves by one character.
#include "Doc/PyCodeView.h"
#include "Doc/PyEditorView.h"

#include "Doc/EditorSounds.h"
#include "Extensions/TextViewExtensions.h"
#include "Platform/UI/Pasteboard.h"
#include "Set/Indentation.h"

namespace {

// The closing character of a text that opens a pair, or none.
std::optional<QChar> closingOf(const QString& text)
{
    if (text.size() != 1)
        return std::nullopt;
    switch (text.front().unicode()) {
    case '(': return QChar(u')');
    case '[': return QChar(u']');
    case '{': return QChar(u'}');
    case '\'': return QChar(u'\'');
    case '"': return QChar(u'"');
    default: return std::nullopt;
    }
}

// Whether `text` is a closing character typed with the caret right before that same character, as
// after a pair was inserted: the caret then steps over it, as desktop editors do, so a typist who
// closes the pair by habit does not get it twice.
bool stepsOverClosing(const kit::TextView& view, kit::TextRange range, const QString& text)
{
    static const QString closers = QStringLiteral(")]}'\"");
    if (text.size() != 1 || !closers.contains(text.front()) || range.length != 0)
        return false;
    return view.textIn({range.location, 1}) == text;
}

// The opening character replaces the selection, the closing one follows, and the caret goes back
// between them; undo takes both away at once.
void insertPair(kit::TextView& text, QChar open, QChar close)
{
    kit::TextViewUndoManager* undo = text.undoManager();
    undo->beginUndoGrouping();
    text.insertText(QString(open));
    const kit::TextRange between = text.selectedRange();
    text.insertText(QString(close));
    text.setSelectedRange(between);
    undo->endUndoGrouping();
}

// The indent of the line after `line`: its leading spaces as they are, then one indentation string
// per leading tab (a space after a tab ends the count), and one more after a line ending in ":".
QString indentAfter(QString line, const QString& indentation)
{
    QString indent;
    while (line.startsWith(u' ')) {
        line.remove(0, 1);
        indent += u' ';
    }
    while (line.startsWith(u'\t')) {
        line.remove(0, 1);
        indent += indentation;
    }
    if (line.remove(u' ').endsWith(u':'))
        indent += indentation;
    return indent;
}

// A line break with the indent of the caret's line; false when a plain line break is wanted (the
// caret at the very start of its line).
bool autoIndent(kit::TextView& text, const QString& indentation)
{
    const kit::TextRange line = TextViewExtensions::lineAt(text, text.selectedRange());
    const std::optional<QString> lineText = text.textIn(line);
    if (!lineText || text.selectedRange().location == line.location)
        return false;
    text.insertText(QStringLiteral("\n") + indentAfter(*lineText, indentation));
    return true;
}

} // namespace

QString PyEditorView::indentation()
{
    return storedIndentation();
}

bool PyEditorView::textViewShouldChangeText(kit::TextView* textView, kit::TextRange range, const QString& text)
{
    kit::TextViewUndoManager* undo = textView->undoManager();
    // Undo and redo put back what was there; they are no typing.
    if (undo->isUndoing() || undo->isRedoing())
        return true;
    if (text == u"\t" && TextViewExtensions::toTextRange(range, *textView)) {
        textView->replace(range, indentation());
        return false;
    }
    if (text == u"⇥") {
        insertTab();
        return false;
    }
    if (text == u"⇤")
        return false;
    if (text == u"↩") {
        undo->undo();
        return false;
    }
    if (text == u"↪") {
        undo->redo();
        return false;
    }
    if (stepsOverClosing(*textView, range, text)) {
        textView->setSelectedRange({range.location + 1, 0});
        return false;
    }
    if (const std::optional<QChar> close = closingOf(text)) {
        insertPair(*textView, text.front(), *close);
        return false;
    }
    if (text == u"⌘") {
        if (const std::optional<QString> pasted = kit::Pasteboard::general().string())
            textView->insertText(*pasted);
        return false;
    }
    if (text == u"\n")
        return !autoIndent(*textView, indentation());
    return true;
}

void PyEditorView::insertTab()
{
    m_textView->textView()->insertText(indentation());
}

void PyEditorView::insertChar(const std::optional<QString>& text)
{
    if (!text)
        return;
    kit::TextView* inner = m_textView->textView();
    if (textViewShouldChangeText(inner, inner->selectedRange(), *text))
        m_textView->insertText(*text);
    kit::playSystemSound(EditorSounds::key);
}

void PyEditorView::moveLRTab(bool isLeft)
{
    kit::TextView* inner = m_textView->textView();
    const qsizetype position = inner->selectedRange().location + (isLeft ? -1 : 1);
    if (position < 0 || position > inner->length())
        return;
    inner->setSelectedRange({position, 0});
    kit::playSystemSound(EditorSounds::move);
}
