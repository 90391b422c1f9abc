#pragma once
#include "Platform/CodeView/Lexer.h"
#include "Platform/CodeView/SourceCodeTheme.h"
#include <QElapsedTimer>
#include <QObject>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QTextDocument;

namespace kit {

// Colours a document with a lexer and a theme, line by line, keeping the lexer's state at the end of
// each line in the line's user state (-1: not coloured yet). After an edit the edited lines are
// coloured again, and the lines after them as long as their starting state changed (an opened or
// closed triple-quoted string). Lines up to the last one the view shows are coloured before the edit
// returns; what lies further is coloured in short slices from the event loop, so that neither a whole
// new text nor a quote that reopens the rest of a long file holds the window still. The colouring lies
// over the document's own attributes and never enters its text or its undo steps.
// Editor placeholders also get a light background, so that their text shows on any theme.
class CodeHighlighter : public QObject {
    Q_OBJECT
public:
    explicit CodeHighlighter(QTextDocument* document);

    // Takes effect at the next full colouring (rehighlight, or a new text).
    void setLexer(std::unique_ptr<Lexer> lexer);
    void setTheme(const SourceCodeTheme& theme);
    // The number of the last line the view shows; coloured at once after every change.
    void setLastVisibleLine(std::function<int()> lastVisibleLine) { m_lastVisibleLine = std::move(lastVisibleLine); }

    // Colours every line again: what the view shows at once, the rest in slices.
    void rehighlight();
    // Some lines still wait for their colours.
    bool isColouring() const { return !m_restarts.empty(); }

signals:
    // Lines first to last (numbers) took new colours; the view repaints those it shows.
    void linesRecoloured(int first, int last);

private:
    void noticeChange(int from, int removed, int added);
    void colourPending();
    // Colours from the earliest line waiting, while lines wait and `more` allows; false when it stopped
    // with lines still waiting.
    bool colour(const std::function<bool(int line)>& more);
    void scheduleSlice();

    QTextDocument* m_document;
    std::unique_ptr<Lexer> m_lexer;
    std::array<QTextCharFormat, 7> m_formats;
    std::function<int()> m_lastVisibleLine;
    // The lines from which colouring must go on, as cursors so that edits move them along.
    std::vector<QTextCursor> m_restarts;
    // Edited lines waiting for the end of the edit, and the last of them.
    bool m_changed = false;
    QTextCursor m_changeEnd;
    QTimer m_slice;
};

// The character format of a list of attributes.
QTextCharFormat charFormatFor(const Attributes& attributes);

} // namespace kit
