// Where the console's text goes: heights of entries measured from their kept widths, made exact by
// laying out only the entries that are painted or hit.
#include "Extensions/ConsoleTextView.h"
#include <QFontMetricsF>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>

using ConsoleStoredForm::Block;
using ConsoleStoredForm::Entry;

namespace {

// Characters one layout of a long uniform line holds, in whole rows.
constexpr qsizetype windowLength = 1024;

// Both the end and the start count from the beginning of the block.
qsizetype entryLength(const Block& block, size_t entry)
{
    return block.entries[entry].end - block.entryStart(entry);
}

// QTextLine::xToCursor places any point over the space that ends a line after it; a point over the space's
// left half belongs before it.
int cursorInLine(const QTextLayout& layout, const QTextLine& line, qreal x)
{
    const int cursor = line.xToCursor(x);
    const int end = line.textStart() + line.textLength();
    // The test for an empty line comes before the character is read, because an empty line has
    // none in front of its end.
    if (cursor != end || end == line.textStart() || !layout.text().at(end - 1).isSpace())
        return cursor;
    // A last space reaching from 20 to 28 is split at 24: x = 23 gives the position before it, x =
    // 25 the one after it.
    const qreal left = line.cursorToX(end - 1);
    return x < (left + line.cursorToX(end)) / 2 ? end - 1 : end;
}

} // namespace

qsizetype ConsoleTextView::columnsOf(const Entry& entry) const
{
    const qreal advance = m_store.format(entry.format).advance;
    // Without a usable width or advance the line counts as one row, however long it is.
    if (m_width <= 0 || advance <= 0)
        return std::numeric_limits<int>::max();
    // A width of 643 and an advance of 8 give 80 columns; a view narrower than one character still
    // gets 1, which keeps the divisions by this value valid.
    return std::max<qsizetype>(1, qsizetype(std::floor(m_width / advance)));
}

qsizetype ConsoleTextView::rowsPerWindow(const Entry& entry) const
{
    // 80 columns give 12 rows, so a layout holds 960 characters. Above 1024 columns the division
    // gives 0, and one whole row is taken instead.
    return std::max<qsizetype>(1, windowLength / columnsOf(entry));
}

qreal ConsoleTextView::estimatedHeight(const Block& block, size_t index) const
{
    const Entry& entry = block.entries[index];
    // For an image entry the format field is the number of an image, not of a text format, so this
    // case must come before the format is looked up.
    if (entry.has(Entry::Image))
        return m_store.image(entry.format).shownSize(m_width > 0 ? std::optional(m_width) : std::nullopt).height();
    const qreal rowHeight = m_store.format(entry.format).rowHeight;
    qsizetype rows = 1;
    if (entry.has(Entry::Uniform)) {
        const qsizetype length = entryLength(block, index);
        const qsizetype columns = columnsOf(entry);
        // Rounds up: 200 characters in 80 columns take 3 rows. An empty line still takes one.
        rows = std::max<qsizetype>(1, (length + columns - 1) / columns);
    } else if (m_width > 0) {
        // A kept width of 1300 in a view of 643 counts as 3 rows. Wrapping can leave room unused
        // at the end of a row, so the real number may differ until makeExact() has laid the entry
        // out.
        rows = std::max<qsizetype>(1, qsizetype(std::ceil(entry.width / m_width)));
    }
    return rows * rowHeight;
}

void ConsoleTextView::measureFrom(qsizetype from) const
{
    std::vector<Block>& blocks = m_store.blocks();
    // The index holds one height for each block in the same order, so the old ones are cut off
    // before the loop appends the new. The heights before `from` must already be right.
    m_heights.truncate(from);
    for (size_t b = size_t(from); b < blocks.size(); ++b) {
        qreal height = 0;
        for (size_t e = 0; e < blocks[b].entries.size(); ++e) {
            Entry& entry = blocks[b].entries[e];
            // An exact height is kept, since the width it was found at has not changed.
            if (!entry.has(Entry::Exact))
                entry.height = float(estimatedHeight(blocks[b], e));
            height += entry.height;
        }
        m_heights.append(height);
    }
}

void ConsoleTextView::measureAll() const
{
    // The key of a layout does not include the width, so layouts wrapped at the old one would
    // still be found.
    m_layouts.clear();
    std::vector<Block>& blocks = m_store.blocks();
    std::vector<qreal> heights;
    heights.reserve(blocks.size());
    for (Block& block : blocks) {
        qreal height = 0;
        for (size_t e = 0; e < block.entries.size(); ++e) {
            Entry& entry = block.entries[e];
            // Heights found by layout hold for one width only. Without this, makeExact() would
            // return early and leave the new estimate in place.
            entry.set(Entry::Exact, false);
            entry.height = float(estimatedHeight(block, e));
            height += entry.height;
        }
        heights.push_back(height);
    }
    m_heights.assign(std::move(heights));
}

// True when the position after the last character lies on a row of its own, which no entry stands
// for: in an empty text, and after a line break or an image.
bool ConsoleTextView::hasTrailingRow() const
{
    if (m_store.isEmpty())
        return true;
    const Entry& last = m_store.blocks().back().entries.back();
    return last.has(Entry::EndsLine) || last.has(Entry::Image);
}

qreal ConsoleTextView::contentHeight() const
{
    // The extra row is not part of the running sum, so positionAt() and characterRect() treat the
    // place below the total separately.
    return m_heights.total() + (hasTrailingRow() ? lineStep() : 0);
}

// Adds the heights of the entries before this one in its block, so the result holds only until one
// of them, or a block above, is corrected.
qreal ConsoleTextView::entryTop(qsizetype block, size_t entry) const
{
    qreal top = m_heights.top(block);
    const Block& kept = m_store.blocks()[size_t(block)];
    for (size_t e = 0; e < entry; ++e)
        top += kept.entries[e].height;
    return top;
}

// Finds or makes the layout for one stretch of an entry. A uniform entry is cut into stretches of
// whole rows; with 80 columns and 12 rows, stretch 2 starts 1920 characters and 24 rows into the
// entry. Any other entry is laid out whole, whatever the index.
ConsoleTextView::Placed ConsoleTextView::window(qsizetype block, size_t entry, qsizetype index) const
{
    const Block& kept = m_store.blocks()[size_t(block)];
    const Entry& shown = kept.entries[entry];
    const qsizetype start = kept.entryStart(entry);
    const bool uniform = shown.has(Entry::Uniform);
    const qsizetype columns = columnsOf(shown);
    const qsizetype rows = rowsPerWindow(shown);
    const qsizetype from = uniform ? std::min<qsizetype>(start + index * rows * columns, shown.end) : start;
    const qsizetype to = uniform ? std::min<qsizetype>(from + rows * columns, shown.end) : shown.end;
    const qreal rowHeight = m_store.format(shown.format).rowHeight;
    // Worked out on each call, even when the layout is found below: a corrected height further up
    // moves the stretch without making its layout stale.
    const Placed placed{nullptr, kept.start + from, entryTop(block, entry) + (uniform ? index * rows * rowHeight : 0)};

    const ConsoleLayoutCache::Key key{block, qsizetype(entry), index};
    if (const QTextLayout* layout = m_layouts.find(key))
        return {layout, placed.position, placed.top};

    QString shownText = kept.text.mid(from, to - from);
    // A space at the end of a row would hang past it, and the row would take one character more than
    // its columns; a no-break space looks the same and stays in its cell.
    if (uniform)
        shownText.replace(u' ', QChar::Nbsp);
    // An empty entry gets no format ranges from the loop below, so its own font is given here and
    // decides the height of its row. The replaced spaces are one for one, so positions in the
    // layout still match those in the block.
    auto layout = std::make_unique<QTextLayout>(shownText, from == to ? m_store.format(shown.format).font : m_store.defaultFont());
    QList<QTextLayout::FormatRange> formats;
    // runAt() refers to an element of the block's runs, so subtracting the start of the array
    // gives its index, and the loop begins at the run that holds `from`.
    for (auto run = kept.runs.begin() + (&m_store.runAt(kept, from) - kept.runs.data());
         run != kept.runs.end() && from < to; ++run) {
        const qsizetype runStart = run == kept.runs.begin() ? 0 : (run - 1)->end;
        // The run is cut to the stretch and counted from its start: a run from 900 to 1000 in a
        // stretch from 960 to 1920 becomes start 0, length 40.
        const qsizetype first = std::max(runStart, from);
        const qsizetype last = std::min<qsizetype>(run->end, to);
        if (last > first && !run->isImage())
            formats.append({int(first - from), int(last - first), m_store.format(run->format).format});
        if (run->end >= to)
            break;
    }
    layout->setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout->setTextOption(option);
    // Keeps the glyph data after endLayout(), which speeds up drawing the same layout again.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // A uniform line's rows follow from its length: exactly `columns` characters each.
        if (uniform)
            line.setNumColumns(int(std::min<qsizetype>(columns, std::numeric_limits<int>::max() / 2)));
        else
            line.setLineWidth(std::max<qreal>(m_width, 1));
        line.setPosition(QPointF(0, y));
        // Uniform rows advance by the format's row height, the same measure that places the next
        // stretch; the line's own height could leave a gap or an overlap between the two.
        y += uniform ? rowHeight : line.height();
    }
    layout->endLayout();
    // The cache takes over the layout and the caller gets a plain pointer, which must not be held
    // while layouts are being dropped.
    return {m_layouts.insert(key, std::move(layout)), placed.position, placed.top};
}

void ConsoleTextView::makeExact(qsizetype block, size_t entry) const
{
    Entry& shown = m_store.blocks()[size_t(block)].entries[entry];
    // Without a width there is nothing to wrap to, so the entry stays marked as an estimate.
    if (shown.has(Entry::Exact) || m_width <= 0)
        return;
    shown.set(Entry::Exact, true);
    if (shown.has(Entry::Image) || shown.has(Entry::Uniform))
        return; // their estimate is exact
    const QTextLayout* layout = window(block, entry, 0).layout;
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    // The lower edge of the last row is the height of the whole entry.
    const float height = float(last.y() + last.height());
    if (height != shown.height) {
        // The block changes by the difference, so this must come before the old height is
        // overwritten: a block of 96 whose entry grows from 32 to 48 becomes 112.
        m_heights.set(block, m_heights.height(block) + height - shown.height);
        shown.height = height;
        // Tells paintEvent() and scrollToBottom() that the scroll range no longer fits.
        m_heightsChanged = true;
    }
}

ConsoleTextView::Placed ConsoleTextView::placedAt(qsizetype block, size_t entry, qsizetype offset) const
{
    const Entry& shown = m_store.blocks()[size_t(block)].entries[entry];
    if (!shown.has(Entry::Uniform))
        return window(block, entry, 0);
    const qsizetype length = entryLength(m_store.blocks()[size_t(block)], entry);
    const qsizetype columns = columnsOf(shown);
    // The end of a line that fills its last row is shown at the end of that row.
    qsizetype row = offset / columns;
    // With 80 columns, the end of a line of 160 characters comes out as row 2, but only rows 0 and
    // 1 exist, so it goes back to row 1.
    if (offset == length && offset > 0 && offset % columns == 0)
        --row;
    return window(block, entry, row / rowsPerWindow(shown));
}

// Needs a text with at least one entry. The search starts in the block that the present heights
// suggest and moves down; a height past the end gives the last entry.
std::pair<qsizetype, size_t> ConsoleTextView::entryAtY(qreal y) const
{
    const std::vector<Block>& blocks = m_store.blocks();
    qsizetype block = m_heights.indexAt(y);
    size_t entry = 0;
    qreal top = m_heights.top(block);
    while (true) {
        // Made exact before the comparison: an entry estimated at 16 may turn out 48 high and hold
        // y after all, or shrink and pass y on to the next.
        makeExact(block, entry);
        const qreal height = blocks[size_t(block)].entries[entry].height;
        const bool lastEntry = entry + 1 == blocks[size_t(block)].entries.size();
        if (y < top + height || (lastEntry && size_t(block) + 1 == blocks.size()))
            return {block, entry};
        top += height;
        if (lastEntry) {
            ++block;
            entry = 0;
        } else {
            ++entry;
        }
    }
}

qsizetype ConsoleTextView::positionAt(QPoint point) const
{
    if (m_store.isEmpty())
        return 0;
    // A point above the text counts as its first row.
    const qreal y = std::max<qreal>(0, point.y() + verticalScrollBar()->value());
    if (y >= m_heights.total() && hasTrailingRow())
        return length();
    // Comes before entryTop() and window(), because it may correct the heights that both rely on.
    const auto [block, entry] = entryAtY(y);
    const Block& kept = m_store.blocks()[size_t(block)];
    const Entry& shown = kept.entries[entry];
    const qsizetype start = kept.start + kept.entryStart(entry);
    // The left half of the text width gives the position before the image, the right half the one
    // after it.
    if (shown.has(Entry::Image))
        return point.x() < textWidth() / 2 ? start : start + 1;
    qreal top = entryTop(block, entry);
    qsizetype index = 0;
    if (shown.has(Entry::Uniform)) {
        const qreal rowHeight = m_store.format(shown.format).rowHeight;
        const qsizetype columns = columnsOf(shown);
        const qsizetype rows = std::max<qsizetype>(1, (entryLength(kept, entry) + columns - 1) / columns);
        // A point 500 below the entry's top with rows of 16 is in row 31, which with 12 rows to a
        // stretch lies in stretch 2. The clamp keeps a point below the last row on that row.
        const qsizetype row = std::clamp<qsizetype>(qsizetype((y - top) / rowHeight), 0, rows - 1);
        index = row / rowsPerWindow(shown);
    }
    const Placed placed = window(block, entry, index);
    const QTextLayout* layout = placed.layout;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // The last row also takes points below it. The cursor counts from the start of the layout,
        // so the stretch's own position is added.
        if (y < placed.top + line.y() + line.height() || i + 1 == layout->lineCount())
            return placed.position + cursorInLine(*layout, line, point.x());
    }
    return placed.position;
}

QRectF ConsoleTextView::characterRect(qsizetype position) const
{
    const qreal scroll = verticalScrollBar()->value();
    position = std::clamp<qsizetype>(position, 0, length());
    // Here the caret stands below the last entry, so there is no character to measure.
    if (position == length() && hasTrailingRow())
        return {0, m_heights.total() - scroll, 0, lineStep()};
    const qsizetype block = m_store.blockAt(position);
    const Block& kept = m_store.blocks()[size_t(block)];
    const qsizetype offset = position - kept.start;
    size_t entry = 0;
    // Stops at the last entry that starts at or before the offset, so a position where two entries
    // meet belongs to the later one.
    while (entry + 1 < kept.entries.size() && kept.entryStart(entry + 1) <= offset)
        ++entry;
    makeExact(block, entry);
    const Entry& shown = kept.entries[entry];
    const qsizetype start = kept.entryStart(entry);
    if (shown.has(Entry::Image))
        return {0, entryTop(block, entry) - scroll, m_store.image(shown.format).shownSize(textWidth()).width(), shown.height};
    // A position beyond the entry's characters is shown directly behind the last of them.
    const qsizetype inEntry = std::min<qsizetype>(offset - start, shown.end - start);
    const Placed placed = placedAt(block, entry, inEntry);
    const int at = int(kept.start + start + inEntry - placed.position);
    const QTextLine line = placed.layout->lineForTextPosition(at);
    const qreal x = line.cursorToX(at);
    // At the end of a row no character follows on it, so the width is 0.
    const qsizetype next = at + (at < line.textStart() + line.textLength() ? 1 : 0);
    // In right-to-left text the next position lies to the left, so the difference can be negative.
    const qreal width = next > at ? std::abs(line.cursorToX(int(next)) - x) : 0;
    return {x, placed.top + line.y() - scroll, width, line.height()};
}
