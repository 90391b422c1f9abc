/*
 * Colours Python source one line at a time. lineTokens walks the line from left to right, first
 * finishing a triple-quoted string left open by the line before, then cutting out strings,
 * comments and placeholders. The code between them goes to LineScanner, which applies the word and
 * number rules there. Tokens are added in the order of the walk, so they come out sorted and
 * without overlaps, and only the triple-quote state passes on to the next line.
 */
#include "Platform/CodeView/PythonLexer.h"
#include <QStringList>
#include <algorithm>
#include <array>

namespace kit {

namespace {

bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'_'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isLatinLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool isKeyword(QStringView word)
{
    static constexpr std::array<std::u16string_view, 33> keywords{
        u"False", u"None", u"True", u"and", u"as", u"assert", u"break", u"class", u"continue", u"def", u"del",
        u"elif", u"else", u"except", u"finally", u"for", u"from", u"global", u"if", u"import", u"in", u"is",
        u"lambda", u"nonlocal", u"not", u"or", u"pass", u"raise", u"return", u"try", u"while", u"with", u"yield"};
    // A view over the word's own UTF-16 units, without a copy; the length is passed because a word
    // inside a line has no terminator.
    const std::u16string_view text(reinterpret_cast<const char16_t*>(word.utf16()), size_t(word.size()));
    return std::find(keywords.begin(), keywords.end(), text) != keywords.end();
}

bool tripleAt(QStringView line, qsizetype at, QChar quote)
{
    return at + 2 < line.size() && line[at] == quote && line[at + 1] == quote && line[at + 2] == quote;
}

qsizetype findTriple(QStringView line, qsizetype from, QChar quote)
{
    const QChar triple[3] = {quote, quote, quote};
    return line.indexOf(QStringView(triple, 3), from);
}

// End of a placeholder starting at `at` ("<#"), or -1: the first "#>" with no double quote before it.
qsizetype placeholderEnd(QStringView line, qsizetype at)
{
    // Starts past the opening "<#", so its "#" cannot serve as the closing one: "<#>" gives -1.
    for (qsizetype j = at + 2; j + 1 < line.size(); ++j) {
        if (line[j] == u'"')
            return -1;
        if (line[j] == u'#' && line[j + 1] == u'>')
            return j + 2;
    }
    return -1;
}

// Collects the tokens of one line. It holds only a view of the line, whose text must outlive the
// scanner.
class LineScanner {
public:
    explicit LineScanner(QStringView line) : m_line(line) {}

    void add(TokenKind kind, qsizetype from, qsizetype to)
    {
        // Empty stretches are dropped here, so callers need not check for them.
        if (to > from)
            m_tokens.push_back({kind, from, to - from});
    }

    // Rules 1 to 4 over code between strings, comments and placeholders.
    void code(qsizetype from, qsizetype to)
    {
        if (to <= from)
            return;
        // One mark for each character of the stretch, -1 meaning plain. The rules below write over
        // each other's marks, so their order decides which one wins.
        m_marks.assign(size_t(to - from), -1);
        const auto mark = [&](qsizetype a, qsizetype b, TokenKind kind) {
            std::fill(m_marks.begin() + (a - from), m_marks.begin() + (b - from), int(kind));
        };
        for (qsizetype i = from; i < to; ++i) { // 1: print(
            // The "(" must lie inside the stretch too, though it is not marked. The character
            // before is looked up in the whole line, so "pprint(" does not match at its second
            // "p".
            if (m_line.sliced(i).startsWith(u"print(") && i + 5 < to && (i == 0 || !isWordCharacter(m_line[i - 1])))
                mark(i, i + 5, TokenKind::Identifier);
        }
        for (qsizetype i = from; i < to;) { // 2: numbers
            if (!isDigit(m_line[i])) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < to && isDigit(m_line[end]))
                ++end;
            // The run is skipped whole even when a letter precedes it; otherwise the "2" of "x12"
            // would be tried alone and coloured.
            if (i == 0 || !isLatinLetter(m_line[i - 1]))
                mark(i, end, TokenKind::Number);
            i = end;
        }
        for (qsizetype i = from; i < to; ++i) { // 3: .member
            if (m_line[i] != u'.')
                continue;
            qsizetype end = i + 1;
            while (end < to && isWordCharacter(m_line[end]))
                ++end;
            if (end > i + 1)
                mark(i, end, TokenKind::Identifier);
        }
        for (qsizetype i = from; i < to;) { // 4: keywords
            if (!isWordCharacter(m_line[i])) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < to && isWordCharacter(m_line[end]))
                ++end;
            // Whole words are compared, so "format" does not match through its "for".
            if (isKeyword(m_line.sliced(i, end - i)))
                mark(i, end, TokenKind::Keyword);
            i = end;
        }
        // Joins neighbouring equal marks into tokens. For "x.if" the marks are plain, Identifier,
        // Keyword, Keyword, which gives "." as an identifier of length 1 and "if" as a keyword of
        // length 2.
        for (qsizetype i = from; i < to;) {
            const int kind = m_marks[size_t(i - from)];
            qsizetype end = i + 1;
            while (end < to && m_marks[size_t(end - from)] == kind)
                ++end;
            if (kind >= 0)
                add(TokenKind(kind), i, end);
            i = end;
        }
    }

    // Moves the tokens out, so call it once, at the end.
    std::vector<Token> take() { return std::move(m_tokens); }

private:
    QStringView m_line;
    std::vector<Token> m_tokens;
    std::vector<int> m_marks;
};

} // namespace

std::vector<Token> PythonLexer::lineTokens(QStringView line, int& state) const
{
    LineScanner scanner(line);
    const qsizetype n = line.size();
    qsizetype pos = 0;
    // Continues a string from an earlier line. With state InTripleDouble, the line abc""" + 1
    // closes at 3, gives a string of length 6, and the scan goes on as code from 6. Without a
    // closing triple the state is left as it came, so the next line continues the string as well.
    if (state == InTripleDouble || state == InTripleSingle) {
        const QChar quote = state == InTripleDouble ? u'"' : u'\'';
        const qsizetype close = findTriple(line, 0, quote);
        if (close < 0) {
            scanner.add(TokenKind::String, 0, n);
            return scanner.take();
        }
        scanner.add(TokenKind::String, 0, close + 3);
        pos = close + 3;
        state = Code;
    }
    // Any other incoming state counts as Code too.
    state = Code;
    // Start of the code not yet handed to the scanner. It moves only when a string or placeholder
    // is taken, and that code is always flushed first to keep the tokens in order.
    qsizetype codeStart = pos;
    while (pos < n) {
        const QChar c = line[pos];
        if (c == u'"' || c == u'\'') {
            // Tested before the single-quote rule, which would otherwise take the opening triple
            // as a one-line string.
            if (tripleAt(line, pos, c)) {
                scanner.code(codeStart, pos);
                // Searching from pos + 3 keeps the opening quotes from closing the string: four
                // quotes in a row leave it open.
                const qsizetype close = findTriple(line, pos + 3, c);
                if (close < 0) {
                    scanner.add(TokenKind::String, pos, n);
                    state = c == u'"' ? InTripleDouble : InTripleSingle;
                    return scanner.take();
                }
                scanner.add(TokenKind::String, pos, close + 3);
                pos = codeStart = close + 3;
                continue;
            }
            // The last such quote on the line ends the string, so in x = 'a' + 'b' one token runs
            // from 4 to 12, the plus sign included.
            const qsizetype last = line.lastIndexOf(c);
            if (last > pos) {
                scanner.code(codeStart, pos);
                scanner.add(TokenKind::String, pos, last + 1);
                pos = codeStart = last + 1;
                continue;
            }
        } else if (c == u'#') {
            scanner.code(codeStart, pos);
            scanner.add(TokenKind::Comment, pos, n);
            return scanner.take();
        } else if (c == u'<' && pos + 1 < n && line[pos + 1] == u'#') {
            const qsizetype end = placeholderEnd(line, pos);
            if (end > 0) {
                scanner.code(codeStart, pos);
                scanner.add(TokenKind::EditorPlaceholder, pos, end);
                pos = codeStart = end;
                continue;
            }
        }
        // An unclosed quote or placeholder start also ends up here and stays part of the pending
        // code.
        ++pos;
    }
    scanner.code(codeStart, n);
    return scanner.take();
}

} // namespace kit
