/*
 * Turns a stream of output into blocks of text, each with two parallel descriptions: runs say
 * which format the characters have, entries say how the text divides into separately measured
 * rows. Output is split at line breaks in append, then appendCharacters extends the open entry or
 * starts another, and endLine stores a break that could not go in with its line. Only the last
 * block ever grows, so callers need to refresh only from the block index that the changing methods
 * return. Formats and images are referred to by number, so their positions must hold while text
 * uses them.
 */
#include "Extensions/ConsoleStoredForm.h"
#include "Platform/UI/TextFormats.h"
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringView>
#include <QTextLayout>
#include <algorithm>

namespace ConsoleStoredForm {

namespace {

bool printableAscii(QStringView characters)
{
    return std::all_of(characters.begin(), characters.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// Whether a character other than printable ASCII takes exactly one cell of a font's grid: drawn by the
// font itself at the grid's advance, left to right, never joined to its neighbours or shaped.
bool takesOneCell(QChar c, const Format& format)
{
    // Everything below U+00A0 that reaches this point is a control character, half a surrogate
    // pair has no width of its own, and U+FFFC stands for an image in the stored text.
    if (c.unicode() < 0xA0 || c.isSurrogate() || c == QChar::ObjectReplacementCharacter)
        return false;
    switch (c.category()) {
    case QChar::Separator_Space: // but the no-break space: other spaces may hang past a row's end
        if (c != QChar::Nbsp)
            return false;
        break;
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return false;
    default:
        break;
    }
    const QChar::Script script = c.script();
    if (script != QChar::Script_Common && script != QChar::Script_Latin && script != QChar::Script_Greek
        && script != QChar::Script_Cyrillic)
        return false;
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON:
        break;
    default:
        return false;
    }
    // A character missing from the font would be drawn from another one, whose advance and height
    // need not fit the grid, so a matching width alone is not enough.
    const QFontMetricsF metrics(format.font);
    return metrics.inFont(c) && metrics.horizontalAdvance(c) == format.advance;
}

// The advance every printable ASCII character has in a font, or 0 when they differ. The no-break
// space must have it too: a row is laid out with it in place of each space (see the text view).
qreal uniformAdvance(const QFont& font)
{
    if (!QFontInfo(font).fixedPitch())
        return 0;
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(u'M');
    // A sample of narrow, wide and punctuation characters stands for the whole range. The test of
    // c skips the terminating null, which the loop over the literal also visits.
    for (const char16_t c : u" .iWm_@\u00A0")
        if (c && metrics.horizontalAdvance(QChar(c)) != advance)
            return 0;
    return metrics.inFont(QChar::Nbsp) ? advance : 0;
}

} // namespace

qreal rowHeightOf(const QFont& font)
{
    QTextLayout sample(QStringLiteral("M"), font);
    sample.beginLayout();
    const QTextLine line = sample.createLine();
    sample.endLayout();
    return line.height();
}

// Fonts, advances and row heights of all formats were resolved against the old font, so they are
// dropped. The text has to go with them, because its runs and entries hold format numbers that
// would no longer mean anything.
void Store::setDefaultFont(const QFont& font)
{
    m_defaultFont = font;
    m_formats.clear();
    m_lastFormat = -1;
    clear();
}

// The last format is tried first, then all of them in turn. A number is an index into a list that
// only grows until the default font changes, so it stays valid, but a reference to a Format may
// not survive the push_back here.
qint32 Store::formatFor(const kit::Attributes& attributes)
{
    if (m_lastFormat >= 0 && m_formats[size_t(m_lastFormat)].attributes == attributes)
        return m_lastFormat;
    const auto found = std::find_if(m_formats.begin(), m_formats.end(),
                                    [&](const Format& format) { return format.attributes == attributes; });
    if (found != m_formats.end())
        return m_lastFormat = qint32(found - m_formats.begin());
    Format made;
    made.attributes = attributes;
    made.format = kit::formatFor(attributes);
    // Scripts that need shaping to be legible are still shaped; Latin text is laid out far faster.
    made.format.setFontStyleStrategy(QFont::PreferNoShaping);
    // Properties that the attributes leave open are filled in from the default font, so measuring
    // uses the font that is shown.
    made.font = made.format.font().resolve(m_defaultFont);
    made.advance = uniformAdvance(made.font);
    made.rowHeight = rowHeightOf(made.font);
    m_formats.push_back(std::move(made));
    return m_lastFormat = qint32(m_formats.size() - 1);
}

void Store::clear()
{
    m_blocks.clear();
    m_images.clear();
}

// Returns the last block while it has fewer than 16 entries and under 2048 characters, else a new
// one. The caller must add an entry at once, since other methods rely on a block having at least
// one. Both limits are checked only here, so a long uniform line can take a block's text well past
// 2048.
Block& Store::blockForNewEntry()
{
    if (m_blocks.empty() || m_blocks.back().entries.size() >= size_t(linesPerBlock)
        || m_blocks.back().text.size() >= pieceLength) {
        // A full block takes no more text: it gives back what its string grew for.
        if (!m_blocks.empty())
            m_blocks.back().text.squeeze();
        Block block;
        // Read before the block is added, while length() still gives the end of the previous one.
        block.start = length();
        block.entries.reserve(size_t(linesPerBlock));
        m_blocks.push_back(std::move(block));
    }
    return m_blocks.back();
}

// The entry that further characters would continue, or null when there is none, when its line has
// ended or when it is an image. The pointer is good only until the entries or blocks change.
Entry* Store::openEntry()
{
    if (m_blocks.empty() || m_blocks.back().entries.empty())
        return nullptr;
    Entry& last = m_blocks.back().entries.back();
    return last.has(Entry::EndsLine) || last.has(Entry::Image) ? nullptr : &last;
}

void Store::appendRun(Block& block, QStringView characters, qint32 format)
{
    block.text += characters;
    // Neighbouring text in one format shares a run, so a run may span several lines. Images have
    // negative numbers and each gets a run of its own.
    if (!block.runs.empty() && block.runs.back().format == format && format >= 0)
        block.runs.back().end = qint32(block.text.size());
    else
        block.runs.push_back({qint32(block.text.size()), format});
}

// Sums advances one code point at a time, joining surrogate pairs first. Each advance outside the
// uniform range is asked of the font once per format and then remembered; the metrics object is
// made only when such a character turns up.
float Store::measure(QStringView characters, qint32 index)
{
    Format& format = m_formats[size_t(index)];
    std::optional<QFontMetricsF> metrics;
    float width = 0;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        char32_t c = characters[i].unicode();
        if (characters[i].isHighSurrogate() && i + 1 < characters.size() && characters[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(characters[i], characters[++i]);
        if (format.advance > 0 && c >= 0x20 && c < 0x7F) {
            width += float(format.advance);
            continue;
        }
        auto known = format.advances.constFind(c);
        if (known == format.advances.constEnd()) {
            if (!metrics)
                metrics.emplace(format.font);
            // A tab counts as eight spaces wherever it stands in the line.
            const float advance = c == u'\t' ? float(8 * metrics->horizontalAdvance(u' '))
                                             : float(metrics->horizontalAdvance(QString::fromUcs4(&c, 1)));
            known = format.advances.insert(c, advance);
        }
        width += *known;
    }
    return width;
}

bool Store::takesOneCellEach(QStringView characters, qint32 index)
{
    Format& format = m_formats[size_t(index)];
    if (format.advance <= 0)
        return false;
    if (printableAscii(characters))
        return true;
    for (const QChar c : characters) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            continue;
        // One byte for each UTF-16 unit, 65536 in all, set aside only once a format meets a
        // character outside printable ASCII. Zero means not yet examined.
        if (format.cells.empty())
            format.cells.resize(0x10000);
        quint8& known = format.cells[c.unicode()];
        if (!known)
            known = takesOneCell(c, format) ? 1 : 2;
        if (known != 1)
            return false;
    }
    return true;
}

// Each pass either stores all that is left in a uniform entry, starts a new piece, or fills up the
// current piece. Returning false tells append that the line feed is still to be stored by endLine.
bool Store::appendCharacters(QStringView line, bool endsWithLineFeed, qint32 format)
{
    QStringView characters = endsWithLineFeed ? line.chopped(1) : line;
    const Format& shown = m_formats[size_t(format)];
    const bool uniform = takesOneCellEach(characters, format);
    while (!characters.isEmpty()) {
        Entry* entry = openEntry();
        if (!entry) {
            Block& block = blockForNewEntry();
            block.entries.push_back(Entry{qint32(block.text.size()), 0, 0, format, Entry::Uniform});
            entry = &block.entries.back();
        }
        Block& block = m_blocks.back();
        const qsizetype length = entry->end - block.entryStart(block.entries.size() - 1);
        const Format& own = m_formats[size_t(entry->format)];
        // Rows of a uniform entry are computed from one advance and one row height, so a change of
        // colour may continue it but a change of font size may not. An empty entry accepts any
        // format.
        const bool sameRows = length == 0 || (own.advance == shown.advance && own.rowHeight == shown.rowHeight);
        // New characters can add rows, so a height found by an earlier layout no longer counts as
        // exact.
        entry->set(Entry::Exact, false);
        if (entry->has(Entry::Uniform) && uniform && sameRows) {
            // The line and its line feed in one go: output comes a short line at a time.
            appendRun(block, endsWithLineFeed ? line.last(characters.size() + 1) : characters, format);
            // The end leaves out the line feed just stored: "abc" with its line feed in an empty
            // block gives end 3 and a text of 4 characters, and entryStart adds the one back for
            // the next entry.
            entry->end += qint32(characters.size());
            entry->width += float(characters.size() * shown.advance);
            entry->format = format;
            entry->set(Entry::EndsLine, endsWithLineFeed);
            return endsWithLineFeed;
        }
        if (length >= pieceLength) {
            // The line goes on in a piece of its own.
            Block& next = blockForNewEntry();
            next.entries.push_back(Entry{qint32(next.text.size()), 0, 0, format, Entry::Uniform});
            continue;
        }
        // A piece holding 2000 characters takes 48 more, or 49 when the cut would split a
        // surrogate pair.
        qsizetype taken = std::min(characters.size(), pieceLength - length);
        if (taken < characters.size() && characters[taken].isLowSurrogate())
            ++taken; // never between the halves of a surrogate pair
        const QStringView part = characters.first(taken);
        // One character off the grid makes the whole entry non-uniform. The width gathered so far
        // stays usable, as it was already a sum of advances.
        entry->set(Entry::Uniform, false);
        entry->width += measure(part, format);
        // The entry names its tallest format, so a smaller font later in the line does not replace
        // it.
        if (length == 0 || shown.rowHeight > own.rowHeight)
            entry->format = format;
        appendRun(block, part, format);
        entry->end += qint32(taken);
        characters = characters.sliced(taken);
    }
    return false;
}

// The break goes to the open entry, to an image that has not ended its line, or to a new entry
// without characters, which is how an empty line is kept.
void Store::endLine(qint32 format)
{
    Entry* entry = openEntry();
    if (!entry && !m_blocks.empty() && !m_blocks.back().entries.empty()) {
        Entry& last = m_blocks.back().entries.back();
        if (last.has(Entry::Image) && !last.has(Entry::EndsLine))
            entry = &last; // the break ends the image's line
    }
    if (!entry) {
        Block& block = blockForNewEntry();
        block.entries.push_back(Entry{qint32(block.text.size()), 0, 0, format, Entry::Uniform});
        entry = &block.entries.back();
    }
    entry->set(Entry::EndsLine, true);
    appendRun(m_blocks.back(), u"\n", format);
}

qsizetype Store::append(QStringView output, qint32 format)
{
    // Appending can alter the last existing block and add others after it, so with three blocks
    // the answer is 2; with none it is 0.
    const qsizetype changed = std::max<qsizetype>(0, qsizetype(m_blocks.size()) - 1);
    // Where the next carriage return is, looked for again only once it has been passed.
    qsizetype carriageReturn = output.indexOf(u'\r');
    qsizetype at = 0;
    while (at < output.size()) {
        if (carriageReturn >= 0 && carriageReturn < at)
            carriageReturn = output.indexOf(u'\r', at);
        qsizetype lineEnd = output.indexOf(u'\n', at);
        if (lineEnd < 0)
            lineEnd = output.size();
        if (carriageReturn >= 0 && carriageReturn < lineEnd)
            lineEnd = carriageReturn;
        const bool breaks = lineEnd < output.size();
        const bool lineFeed = breaks && output[lineEnd] == u'\n';
        // A line feed is handed over with its characters, a carriage return is not. An empty line
        // has no characters to hand over, so it goes to endLine.
        const bool stored = lineEnd > at && appendCharacters(output.sliced(at, lineEnd - at + (lineFeed ? 1 : 0)), lineFeed, format);
        if (!breaks)
            break;
        // A CR LF pair is one line break; a lone carriage return breaks the line too.
        at = lineEnd + (output[lineEnd] == u'\r' && lineEnd + 1 < output.size() && output[lineEnd + 1] == u'\n' ? 2 : 1);
        if (!stored)
            endLine(format);
    }
    return changed;
}

qsizetype Store::appendImage(const QImage& image)
{
    const qsizetype changed = std::max<qsizetype>(0, qsizetype(m_blocks.size()) - 1);
    Block& block = blockForNewEntry();
    const qint32 number = qint32(m_images.size());
    m_images.emplace_back(image);
    // The end counts the placeholder character that is appended just below. The image's number
    // takes the place of a format here, while its run stores image 0 as -1 and image 1 as -2.
    block.entries.push_back(Entry{qint32(block.text.size() + 1), 0, 0, number, Entry::Image});
    appendRun(block, QStringView(u"\uFFFC"), -1 - number);
    return changed;
}

qsizetype Store::truncate(qsizetype kept)
{
    if (kept >= length())
        return std::max<qsizetype>(0, qsizetype(m_blocks.size()) - 1);
    if (kept <= 0) {
        clear();
        return 0;
    }
    qsizetype index = blockAt(kept);
    // A block that starts exactly at the cut would be left empty, so the one before it becomes the
    // last: with blocks starting at 0 and 100, keeping 100 characters keeps only the first.
    if (m_blocks[size_t(index)].start >= kept)
        --index;
    std::optional<qsizetype> firstDroppedImage;
    const auto dropImages = [&](const Entry& entry) {
        if (entry.has(Entry::Image) && !firstDroppedImage)
            firstDroppedImage = entry.format;
    };
    for (size_t i = size_t(index) + 1; i < m_blocks.size(); ++i)
        for (const Entry& entry : m_blocks[i].entries)
            dropImages(entry);
    m_blocks.resize(size_t(index) + 1);

    Block& block = m_blocks.back();
    const qsizetype offset = kept - block.start;
    block.text.truncate(offset);
    // The run holding the last kept character is shortened and later ones go: with runs ending at
    // 5, 12 and 20, a cut at 9 leaves ends 5 and 9.
    auto run = std::find_if(block.runs.begin(), block.runs.end(), [&](const FormatRun& r) { return r.end >= offset; });
    run->end = qint32(offset);
    block.runs.erase(run + 1, block.runs.end());

    // Entries that start before the cut stay; the first always does, since the offset is above
    // zero.
    size_t count = 1;
    while (count < block.entries.size() && block.entryStart(count) < offset)
        ++count;
    for (size_t i = count; i < block.entries.size(); ++i)
        dropImages(block.entries[i]);
    block.entries.resize(count);
    Entry& last = block.entries.back();
    // The line break sits at the entry's end, so it is lost when the cut falls there or earlier.
    // For "ab" and a line feed, keeping 3 characters leaves the line ended, keeping 2 reopens it
    // for more output.
    if (last.end >= offset) {
        last.set(Entry::EndsLine, false);
        last.set(Entry::Exact, false);
    }
    if (last.end > offset) {
        const qsizetype start = block.entryStart(count - 1);
        last.end = qint32(offset);
        if (last.has(Entry::Uniform)) {
            last.width = float((offset - start) * m_formats[size_t(last.format)].advance);
        } else {
            // Measured again, run by run.
            last.width = 0;
            qsizetype from = start;
            // The first run that matters may begin before this entry, so measuring starts at the
            // entry and not at the run. Each part needs its own format's advances.
            for (const FormatRun& r : block.runs) {
                if (r.end <= from)
                    continue;
                last.width += measure(QStringView(block.text).sliced(from, r.end - from), r.format);
                from = r.end;
            }
        }
    }
    if (firstDroppedImage)
        m_images.erase(m_images.begin() + *firstDroppedImage, m_images.end());
    return index;
}

// Finds the first block starting after the position and steps back one. A position on a boundary
// belongs to the later block, and an empty store gives 0, which is then no valid index.
qsizetype Store::blockAt(qsizetype position) const
{
    const auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), position,
                                        [](qsizetype p, const Block& block) { return p < block.start; });
    return std::max<qsizetype>(0, qsizetype(after - m_blocks.begin()) - 1);
}

// Limits outside the text are clamped, and a range that is empty or reversed gives an empty
// string.
QString Store::text(qsizetype from, qsizetype to) const
{
    QString result;
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, length());
    if (from >= to)
        return result;
    result.reserve(to - from);
    for (size_t i = size_t(blockAt(from)); i < m_blocks.size() && m_blocks[i].start < to; ++i) {
        const Block& block = m_blocks[i];
        const qsizetype first = std::max(from, block.start) - block.start;
        const qsizetype last = std::min(to, block.end()) - block.start;
        result += QStringView(block.text).sliced(first, last - first);
    }
    return result;
}

// Looks backwards through the blocks, because a line cut into pieces can span several. Only
// characters before the position are searched, so a position on a line break belongs to the line
// it ends: in "ab", line feed, "cd", position 2 gives 0 and position 3 gives 3.
qsizetype Store::lineStart(qsizetype position) const
{
    for (qsizetype b = blockAt(position); b >= 0 && !m_blocks.empty(); --b) {
        const Block& block = m_blocks[size_t(b)];
        const qsizetype from = std::min(position, block.end()) - block.start;
        const qsizetype lineBreak = from > 0 ? QStringView(block.text).first(from).lastIndexOf(u'\n') : -1;
        if (lineBreak >= 0)
            return block.start + lineBreak + 1;
    }
    return 0;
}

// The position itself is searched too, so one on a line break is its own line's end. The last line
// ends at the length of the text.
qsizetype Store::lineEnd(qsizetype position) const
{
    for (size_t b = size_t(blockAt(position)); b < m_blocks.size(); ++b) {
        const Block& block = m_blocks[b];
        const qsizetype lineBreak = block.text.indexOf(u'\n', std::max(position, block.start) - block.start);
        if (lineBreak >= 0)
            return block.start + lineBreak;
    }
    return length();
}

// Run ends are exclusive: with ends 5 and 12, offset 5 lies in the second run. An offset at the
// block's end gets the last run, so the block must have one.
const FormatRun& Store::runAt(const Block& block, qsizetype offset) const
{
    const auto run = std::upper_bound(block.runs.begin(), block.runs.end(), offset,
                                      [](qsizetype o, const FormatRun& r) { return o < r.end; });
    return run == block.runs.end() ? block.runs.back() : *run;
}

std::optional<qint32> Store::lastFormat() const
{
    if (m_blocks.empty() || m_blocks.back().runs.empty() || m_blocks.back().runs.back().isImage())
        return std::nullopt;
    return m_blocks.back().runs.back().format;
}

} // namespace ConsoleStoredForm
