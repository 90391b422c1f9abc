#pragma once
#include <QImage>
#include <QString>
#include <QTextCharFormat>
#include <vector>

// How console output is kept in its document. A document with a paragraph per line grows slow on long
// outputs, and one long paragraph is slow to lay out, so output goes into blocks of at most
// linesPerBlock lines (joined by line separators, U+2028) and about pieceLength characters. A longer
// line goes on in the next block: a piece of the same line, not a new one.
namespace ConsoleStoredForm {

constexpr int linesPerBlock = 16;
constexpr qsizetype pieceLength = 2048;

// What starts a run: nothing (it goes on in the open block), a line break, or the next piece of a long line.
enum class Break { None, Line, Piece };

// A stretch of output in one format, inside one block. An image is a run of one character, U+FFFC.
struct Run {
    Break before = Break::None;
    QString text;
    QTextCharFormat format;
    QImage image;

    // Positions the run takes in the document: its characters and the block break before it.
    qsizetype length() const { return text.size() + (before == Break::None ? 0 : 1); }
};

// The open block at the end of the text: its line breaks, its characters and those of its last line.
struct BlockEnd {
    int lines = 0;
    qsizetype characters = 0;
    qsizetype lineCharacters = 0;
};

// The open block after a block's text (line separators included).
BlockEnd blockEndOf(QStringView blockText);
// The open block after `run` has been appended to one that ended as `before`.
BlockEnd blockEndAfter(BlockEnd before, const Run& run);

// Output in runs for appending after a block that ends as `end`; `end` becomes the new end. A line break
// is "\n" or a CR LF pair; a lone carriage return is kept as a line break. `piece` is the length of one
// piece of a long line (whole rows of the view read best), at most pieceLength; a block
// takes no new line once it holds that many characters.
std::vector<Run> runsFor(const QString& output, const QTextCharFormat& format, BlockEnd& end,
                         qsizetype piece = pieceLength);

} // namespace ConsoleStoredForm
