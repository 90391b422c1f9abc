#include "Extensions/ConsoleStoredForm.h"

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
    std::vector<Run> runs;
    runs.push_back({Break::None, {}, format, {}});
    qsizetype copied = 0; // output before this index is in the runs
    const auto copyUpTo = [&](qsizetype index) {
        runs.back().text += QStringView(output).mid(copied, index - copied);
        copied = index;
    };
    const auto startBlock = [&](Break kind) {
        runs.push_back({kind, {}, format, {}});
        end = {};
    };
    for (qsizetype i = 0; i < output.size(); ++i) {
        const QChar c = output.at(i);
        if (c == u'\n' || c == u'\r') {
            copyUpTo(i);
            if (c == u'\r' && i + 1 < output.size() && output.at(i + 1) == u'\n')
                ++i; // a CR LF pair is one line break
            copied = i + 1;
            if (end.lines + 1 < linesPerBlock && end.characters < piece) {
                runs.back().text += QChar::LineSeparator;
                ++end.lines;
                ++end.characters;
                end.lineCharacters = 0;
            } else {
                startBlock(Break::Line);
            }
            continue;
        }
        // A long line goes on in a new block, never between the two halves of a surrogate pair.
        if (end.lineCharacters >= piece && !c.isLowSurrogate()) {
            copyUpTo(i);
            startBlock(Break::Piece);
        }
        ++end.characters;
        ++end.lineCharacters;
    }
    copyUpTo(output.size());
    if (runs.front().text.isEmpty())
        runs.erase(runs.begin());
    return runs;
}

} // namespace ConsoleStoredForm
