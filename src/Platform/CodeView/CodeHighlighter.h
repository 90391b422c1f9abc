#pragma once
#include "Platform/CodeView/Lexer.h"
#include "Platform/CodeView/SourceCodeTheme.h"
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <array>
#include <memory>

namespace kit {

// Colours a document with a lexer and a theme. It works line by line, keeping the lexer's state at the
// end of each line: after an edit only the edited lines are coloured again, and the lines after them
// only as long as their starting state changed (an opened or closed triple-quoted string). The
// colouring lies over the document's own attributes and never enters its text or its undo steps.
// Editor placeholders also get a light background, so that their text shows on any theme.
class CodeHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit CodeHighlighter(QTextDocument* document);

    // Takes effect at the next full colouring (rehighlight).
    void setLexer(std::unique_ptr<Lexer> lexer);
    void setTheme(const SourceCodeTheme& theme);

protected:
    void highlightBlock(const QString& text) override;

private:
    std::unique_ptr<Lexer> m_lexer;
    std::array<QTextCharFormat, 7> m_formats;
};

// The character format of a list of attributes.
QTextCharFormat charFormatFor(const Attributes& attributes);

} // namespace kit
