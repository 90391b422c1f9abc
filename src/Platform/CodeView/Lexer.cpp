/*
 * Splits a whole text at line feeds and threads one state through lineTokens, shifting each token
 * from line to text positions.
 */
#include "Platform/CodeView/Lexer.h"

namespace kit {

std::vector<Token> Lexer::tokens(QStringView text) const
{
    std::vector<Token> result;
    int state = 0;
    qsizetype start = 0;
    // With <=, "a\n" still gives the lexer its empty last line.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        for (Token token : lineTokens(text.sliced(start, end - start), state)) {
            token.location += start;
            result.push_back(token);
        }
        start = end + 1;
    }
    return result;
}

} // namespace kit
