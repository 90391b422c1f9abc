#pragma once
#include "Platform/CodeView/Lexer.h"

namespace kit {

// The Python lexer. Its rules, in order:
//  1. "print" at the start of a word, directly followed by "(" (not included): identifier.
//  2. Digits not preceded by a Latin letter: number (a run of digits is taken whole, so "x12" has none).
//  3. "." followed by word characters: identifier.
//  4. The 33 keywords of Python 3 (False None True and as assert ... with yield): keyword.
//  5. "#" to the end of the line: comment.
//  6. Between triple double quotes, across lines, shortest match: string.
//  7. The same with triple single quotes: string.
//  8. Between single quotes or between double quotes, within one line, longest match: string.
//  9. "<#" to "#>" with no double quote or line break between: editor placeholder.
//
// Overlaps are resolved as a reader of Python expects rather than by painting the rules over each
// other: reading left to right, a string (rules 6 to 8), a comment (5) or a placeholder (9) takes the
// text from where it starts, and whatever lies inside it is part of it ("#" or "print(" in a string,
// a quote in a comment). Between these stretches rules 1 to 4 apply, a later rule's token winning
// where two overlap (".5" is an identifier, "x.if" colours "if" as a keyword). A quote whose line holds
// no closing one starts nothing, and "<#" without its "#>" is the start of a comment.
class PythonLexer : public Lexer {
public:
    // Line states: outside any string, or inside a triple-quoted string of either kind.
    enum State { Code = 0, InTripleDouble = 1, InTripleSingle = 2 };

    std::vector<Token> lineTokens(QStringView line, int& state) const override;
};

} // namespace kit
