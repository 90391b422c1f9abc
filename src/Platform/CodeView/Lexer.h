#pragma once
#include "Platform/CodeView/SourceCodeTheme.h"
#include <QStringView>
#include <vector>

namespace kit {

// One coloured stretch of a text, in UTF-16 units.
struct Token {
    TokenKind kind = TokenKind::Plain;
    qsizetype location = 0;
    qsizetype length = 0;

    bool operator==(const Token&) const = default;
};

// Turns source text into tokens, one line at a time, so that a view can recolour only the lines an
// edit touches. What a line needs from the lines before it is one integer state, 0 at the start of a
// text; a lexer that gives the same state at the end of a line as before needs no later line redone.
class Lexer {
public:
    virtual ~Lexer() = default;

    // The tokens of one line (without its terminator), in order and not overlapping; text outside
    // every token is plain. `state` comes in as the state before the line and goes out as the one after.
    virtual std::vector<Token> lineTokens(QStringView line, int& state) const = 0;

    // The tokens of a whole text, with positions in that text.
    std::vector<Token> tokens(QStringView text) const;
};

} // namespace kit
