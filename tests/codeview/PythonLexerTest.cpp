/*
 * Checks which token kind the Python lexer gives each character, over whole texts and line by
 * line. For whole texts, kinds turns the tokens into a string of letters as long as the source,
 * and each table row becomes a test of its own that compares it with the expected string. The last
 * test calls lineTokens directly and carries the state from one line to the next itself.
 */
#include "Platform/CodeView/PythonLexer.h"
#include "QStringPrinting.h"
#include <gtest/gtest.h>

using kit::TokenKind;

namespace {

// One letter per UTF-16 unit: . plain, n number, s string, i identifier, k keyword, c comment,
// p editor placeholder; line breaks stay line breaks.
QString kinds(const QString& source)
{
    QString result(source.size(), u'.');
    for (qsizetype i = 0; i < source.size(); ++i)
        if (source[i] == u'\n')
            result[i] = u'\n';
    static const char16_t letters[] = u".nsikcp";
    // Tokens are written over the line breaks marked above, so a triple-quoted string has to come
    // as separate tokens for its lines: one that ran across a break would put "s" in its place and
    // fail the comparison.
    for (const kit::Token& token : kit::PythonLexer().tokens(source))
        for (qsizetype i = token.location; i < token.location + token.length; ++i)
            result[i] = letters[int(token.kind)];
    return result;
}

struct LexerCase {
    const char* name;
    // Both strings are UTF-16 with one letter per unit, so they have the same length; each emoji
    // in the last row takes two letters.
    const char16_t* source;
    const char16_t* expected;
};

// Where rules meet, the rows show which one wins. In "x.if" the member rule covers ".if" and the
// keyword then takes "if", which gives ".ikk". In "a = 1.5" the member rule covers ".5", so only
// the 1 is a number. Quotes on one line match as far as they can: "x" + "y" is a single string of
// nine units.
const LexerCase lexerCases[] = {
    // 1. print directly followed by a bracket
    {"print call", u"print(\"hi\")", u"iiiii.ssss."},
    {"print with a space is plain", u"print (x)", u"........."},
    {"print inside a word is plain", u"reprint(x)", u".........."},
    {"print after a dot", u"x.print(1)", u".iiiiii.n."},
    // 2. digits not preceded by a Latin letter
    {"number", u"x = 42", u"....nn"},
    {"digits inside a word", u"abc123 x1 = 2", u"............n"},
    {"digits after an underscore", u"_1 + 2", u".n...n"},
    {"number at the start", u"7", u"n"},
    // 3. a dot and word characters; a later rule's token wins over an earlier one
    {"member", u"obj.name", u"...iiiii"},
    {"fraction after a dot", u"a = 1.5", u"....nii"},
    {"keyword after a dot", u"x.if", u".ikk"},
    // 4. keywords, whole words only
    {"keywords", u"if x in y: pass", u"kk...kk....kkkk"},
    {"keyword as part of a word", u"iffy = None", u".......kkkk"},
    {"keyword with underscore", u"import_x", u"........"},
    {"capitalised keywords", u"True False nonlocal", u"kkkk.kkkkk.kkkkkkkk"},
    // 5. comments, with what is inside them
    {"comment", u"x = 1 # note", u"....n.cccccc"},
    {"quotes inside a comment", u"x = 1 # it's \"q\"", u"....n.cccccccccc"},
    {"print( inside a comment", u"# print(\"x\")", u"cccccccccccc"},
    // 6, 7. triple-quoted strings, shortest match, across lines
    {"triple double quotes across lines", u"\"\"\"doc\nprint(x)\n\"\"\"", u"ssssss\nssssssss\nsss"},
    {"triple single quotes across lines", u"'''a\nb'''\nx = 1", u"ssss\nssss\n....n"},
    {"shortest triple match", u"\"\"\"a\"\"\" if 1 \"\"\"b\"\"\"", u"sssssss.kk.n.sssssss"},
    {"unterminated triple string runs to the end", u"\"\"\"abc\nx = 1", u"ssssss\nsssss"},
    {"comment mark inside a triple string", u"'''\n# not a comment\n'''", u"sss\nsssssssssssssss\nsss"},
    // 8. quoted strings within one line, longest match
    {"print( inside a string", u"x = \"print(1)\"", u"....ssssssssss"},
    {"hash inside a string", u"s = \"a # b\"", u"....sssssss"},
    {"code after a string holding a hash", u"c = '#' + 1", u"....sss...n"},
    {"longest match", u"a = \"x\" + \"y\"", u"....sssssssss"},
    {"doubled quotes", u"'it''s'", u"sssssss"},
    {"unterminated quote starts nothing", u"x = \"abc", u"........"},
    {"string on one line only", u"x = \"a\ny\" = 1", u"......\n.....n"},
    // 9. editor placeholders
    {"placeholder", u"f(<#x#>)", u"..ppppp."},
    {"two placeholders", u"f(<#a#>, <#b#>)", u"..ppppp..ppppp."},
    {"placeholder with a double quote is a comment", u"<#a\"b#>", u".cccccc"},
    {"placeholder inside a string is string", u"\"<#x#>\"", u"sssssss"},
    // UTF-16 units: a character outside the basic plane counts two
    {"astral characters", u"s = \"\U0001F600\" # \U0001F600", u"....ssss.cccc"},
};

class PythonLexerRules : public ::testing::TestWithParam<LexerCase> {};

TEST_P(PythonLexerRules, ColoursEachUnit)
{
    const LexerCase& c = GetParam();
    EXPECT_EQ(kinds(QString::fromUtf16(c.source)), QString::fromUtf16(c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rules, PythonLexerRules, ::testing::ValuesIn(lexerCases),
                         [](const auto& info) {
                             // GoogleTest wants unique names without blanks or punctuation, so two
                             // rows must still differ once such characters have become "_".
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(PythonLexer, CarriesTheStateOfAnOpenTripleStringFromLineToLine)
{
    const kit::PythonLexer lexer;
    // 0 is the state before the first line; each call reads the state and leaves in it what the
    // next line starts with.
    int state = 0;
    lexer.lineTokens(u"x = '''start", state);
    EXPECT_EQ(state, kit::PythonLexer::InTripleSingle);
    lexer.lineTokens(u"\"\"\" still inside", state);
    EXPECT_EQ(state, kit::PythonLexer::InTripleSingle);
    const auto tokens = lexer.lineTokens(u"end''' + 1", state);
    EXPECT_EQ(state, kit::PythonLexer::Code);
    ASSERT_EQ(tokens.size(), 2u);
    // Locations count from the start of the line: "end'''" is units 0 to 5, and the 1 stands at 9,
    // after " + ".
    EXPECT_EQ(tokens[0], (kit::Token{TokenKind::String, 0, 6}));
    EXPECT_EQ(tokens[1], (kit::Token{TokenKind::Number, 9, 1}));
}

} // namespace
