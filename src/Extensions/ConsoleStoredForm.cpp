#include "Extensions/ConsoleStoredForm.h"
#include <algorithm>

namespace ConsoleStoredForm {

BlockEnd blockEndOf(QStringView blockText)
{
    const qsizetype lastBreak = blockText.lastIndexOf(QChar::LineSeparator);
    return {int(blockText.count(QChar::LineSeparator)), blockText.size(), blockText.size() - (lastBreak + 1)};
}

BlockEnd blockEndAfter(BlockEnd before, const Run& run)
{
    const BlockEnd own = blockEndOf(run.text);
    if (run.before != Break::None)
        return own;
    const bool lineBroken = own.lines > 0;
    return {before.lines + own.lines, before.characters + own.characters,
            lineBroken ? own.lineCharacters : before.lineCharacters + own.lineCharacters};
}

std::vector<Run> runsFor(const QString& output, const QTextCharFormat& format, BlockEnd& end, qsizetype piece)
{
    const QStringView text(output);
    std::vector<Run> runs;
    runs.push_back({Break::None, {}, format, {}});
    const auto startBlock = [&](Break kind) {
        runs.push_back({kind, {}, format, {}});
        end = {};
    };
    // Copies the characters of one line, from `from` to `to`, starting a new piece wherever the line
    // grows longer than a piece, never between the two halves of a surrogate pair.
    const auto copyLine = [&](qsizetype from, qsizetype to) {
        while (from < to) {
            if (end.lineCharacters >= piece && !text.at(from).isLowSurrogate())
                startBlock(Break::Piece);
            qsizetype stop = std::min(to, from + std::max<qsizetype>(piece - end.lineCharacters, 1));
            if (stop < to && text.at(stop).isLowSurrogate())
                ++stop;
            runs.back().text += text.mid(from, stop - from);
            end.characters += stop - from;
            end.lineCharacters += stop - from;
            from = stop;
        }
    };
    qsizetype nextFeed = text.indexOf(u'\n');
    qsizetype nextReturn = text.indexOf(u'\r');
    qsizetype at = 0;
    while (at < text.size()) {
        if (nextFeed >= 0 && nextFeed < at)
            nextFeed = text.indexOf(u'\n', at);
        if (nextReturn >= 0 && nextReturn < at)
            nextReturn = text.indexOf(u'\r', at);
        const qsizetype lineEnd = nextFeed < 0 ? nextReturn : nextReturn < 0 ? nextFeed : std::min(nextFeed, nextReturn);
        if (lineEnd < 0) {
            copyLine(at, text.size());
            break;
        }
        copyLine(at, lineEnd);
        // A CR LF pair is one line break.
        at = lineEnd + (text.at(lineEnd) == u'\r' && lineEnd + 1 < text.size() && text.at(lineEnd + 1) == u'\n' ? 2 : 1);
        if (end.lines + 1 < linesPerBlock && end.characters < piece) {
            runs.back().text += QChar::LineSeparator;
            ++end.lines;
            ++end.characters;
            end.lineCharacters = 0;
        } else {
            startBlock(Break::Line);
        }
    }
    if (runs.front().text.isEmpty())
        runs.erase(runs.begin());
    return runs;
}

} // namespace ConsoleStoredForm
