#pragma once
#include "Extensions/ImageAttachment.h"
#include "Platform/CodeView/SourceCodeTheme.h"
#include <QFont>
#include <QHash>
#include <QString>
#include <QTextCharFormat>
#include <optional>
#include <vector>

// How console output is kept: the text exactly as it reads (line breaks as "\n", an image as one
// U+FFFC), in blocks of at most linesPerBlock lines and about pieceLength characters, so that no
// single string or list grows with the whole output. Each block lists its entries: a line, a piece of a
// long line, or an image, each laid out and measured on its own. An entry's width is measured as it
// is appended, never by laying it out.
//
// A line whose characters all take one cell of a fixed-pitch font's grid ("uniform": printable ASCII,
// and letters and signs of Latin, Greek and Cyrillic that the font draws at that same width) has rows
// that follow from its length alone, so it stays one entry however long it grows. Any other line is
// cut into pieces of at most pieceLength characters, each starting a row of its own.
namespace ConsoleStoredForm {

constexpr int linesPerBlock = 16;
constexpr qsizetype pieceLength = 2048;

// A format that output is shown in, with what its rows need.
struct Format {
    kit::Attributes attributes;
    QTextCharFormat format;
    QFont font;
    qreal advance = 0;   // of every printable ASCII character when the font gives them one width; else 0
    qreal rowHeight = 0; // the font's ascent and descent
    QHash<char32_t, float> advances; // of other characters, as they were first met
    std::vector<quint8> cells; // for each character of the first plane met: 1 takes one cell, 2 does not
};

// The height of a row of a font, as a layout gives it.
qreal rowHeightOf(const QFont& font);

// A stretch of a block's text in one format; an image's character has the image's number instead.
struct FormatRun {
    qint32 end = 0;
    qint32 format = 0; // a format's number, or -1 - the number of an image

    bool isImage() const { return format < 0; }
    qsizetype image() const { return -1 - format; }
};

struct Entry {
    enum Flag : quint8 { Uniform = 1, Image = 2, EndsLine = 4, Exact = 8 };
    qint32 end = 0;     // where its text ends in the block (a line break, when it ends a line, is there)
    float width = 0;    // its characters' advances (an image: none)
    float height = 0;   // at the view's width: exact once laid out there, else an estimate
    qint32 format = 0;  // the format of its tallest characters (of its line break when it has none); an image's number
    quint8 flags = Uniform;

    bool has(Flag flag) const { return flags & flag; }
    void set(Flag flag, bool on) { flags = on ? quint8(flags | flag) : quint8(flags & ~flag); }
};

struct Block {
    qsizetype start = 0; // position of its first character in the whole text
    QString text;
    std::vector<FormatRun> runs;
    std::vector<Entry> entries;

    qsizetype entryStart(size_t index) const
    {
        return index == 0 ? 0 : entries[index - 1].end + (entries[index - 1].has(Entry::EndsLine) ? 1 : 0);
    }
    qsizetype end() const { return start + text.size(); }
};

class Store {
public:
    // Where a format gives no font, its characters show in this one.
    void setDefaultFont(const QFont& font);
    const QFont& defaultFont() const { return m_defaultFont; }

    qsizetype length() const { return m_blocks.empty() ? 0 : m_blocks.back().end(); }
    const std::vector<Block>& blocks() const { return m_blocks; }
    std::vector<Block>& blocks() { return m_blocks; }
    const Format& format(qsizetype index) const { return m_formats[size_t(index)]; }
    const ImageAttachment& image(qsizetype index) const { return m_images[size_t(index)]; }
    bool isEmpty() const { return m_blocks.empty(); }

    // The number of the format for a set of attributes; formats are made once.
    qint32 formatFor(const kit::Attributes& attributes);

    // Each returns the first block it changed (appended blocks follow it).
    // Output in a format: "\n", a CR LF pair and a lone carriage return each break the line.
    qsizetype append(QStringView output, qint32 format);
    qsizetype appendImage(const QImage& image);
    // Keeps only the first `length` characters.
    qsizetype truncate(qsizetype length);
    void clear();

    // The block that holds a position (the last one for the end of the text).
    qsizetype blockAt(qsizetype position) const;
    QString text(qsizetype from, qsizetype to) const;
    // Where the line that holds a position starts, and where it ends (before its line break).
    qsizetype lineStart(qsizetype position) const;
    qsizetype lineEnd(qsizetype position) const;
    // The run of a block at an offset in it.
    const FormatRun& runAt(const Block& block, qsizetype offset) const;
    // The format the last character was appended in, or none.
    std::optional<qint32> lastFormat() const;

private:
    Block& blockForNewEntry();
    Entry* openEntry();
    bool takesOneCellEach(QStringView characters, qint32 format);
    // Appends a line's characters; `line` may end in the line feed that ends it, which is stored with
    // them when the line stays one entry. Whether that line feed was stored.
    bool appendCharacters(QStringView line, bool endsWithLineFeed, qint32 format);
    void endLine(qint32 format);
    void appendRun(Block& block, QStringView characters, qint32 format);
    float measure(QStringView characters, qint32 format);

    QFont m_defaultFont;
    std::vector<Block> m_blocks;
    std::vector<Format> m_formats;
    std::vector<ImageAttachment> m_images;
    qint32 m_lastFormat = -1; // output comes a line at a time in the same attributes
};

} // namespace ConsoleStoredForm
