/*
 * Draws console output as a scroll area that paints its own text from the entries in m_store. Each
 * edit passes through changed(), which drops the layouts it made stale, measures heights from the
 * first altered block on and starts a zero-length timer; when that fires, the scroll range is set
 * and a repaint requested if the change reaches into the view. Painting lays out only the entries
 * in the exposed area and replaces their estimated heights by exact ones, which can start the
 * timer again. The selection lies between m_anchor and m_caret, and both must stay within length()
 * whenever text is removed.
 */
#include "Extensions/ConsoleTextView.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using ConsoleStoredForm::Block;
using ConsoleStoredForm::Entry;
using ConsoleStoredForm::FormatRun;

namespace {

// Output at least this long gives its memory back to the system when the console is emptied.
constexpr qsizetype releasedLength = 1024 * 1024;

} // namespace

ConsoleTextView::ConsoleTextView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(false);
    // Transparent, so that the console's theme colour shows behind the text.
    setFrameShape(QFrame::NoFrame);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, kit::Color::black().toQColor());
    setPalette(palette);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::IBeamCursor);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // QFontInfo gives a size in points even when the application font was set in pixels, where
    // QFont::pointSizeF would return -1.
    const double systemSize = QFontInfo(QApplication::font()).pointSizeF();
    const kit::Font font = kit::Font::named(QStringLiteral("Courier"), systemSize)
                               .value_or(kit::Font::monospacedSystemFont(systemSize));
    QFont shown = font.toQFont();
    // Uniform lines are placed by one advance per character, which ligatures and the like would
    // upset.
    shown.setStyleStrategy(QFont::PreferNoShaping);
    setFont(shown);
    // The store needs the same font: window() lays text out in it, and lineStep() falls back on it
    // while there is no last format.
    m_store.setDefaultFont(shown);
    m_width = viewport()->width();
}

// ----- the text as it reads

QString ConsoleTextView::text() const
{
    return m_store.text(0, length());
}

void ConsoleTextView::setText(const QString& text)
{
    // Asked before the store is cleared, since the length is 0 afterwards.
    const bool wasLong = length() >= releasedLength;
    m_store.clear();
#ifdef __GLIBC__
    // The heap keeps what a long output freed unless asked to give it back.
    if (wasLong)
        malloc_trim(0);
#endif
    // With both at 0 in an empty text the caret counts as standing at the end, so the appendOutput
    // below carries it behind the new text.
    m_anchor = m_caret = 0;
    changed(0);
    if (!text.isEmpty())
        appendOutput(text, {});
}

// ----- output

void ConsoleTextView::changed(qsizetype fromBlock)
{
    // Layouts are keyed by block, entry and stretch, not by their text, so one left over for a
    // changed block would be found again and show the old text.
    m_layouts.forgetFrom(fromBlock);
    measureFrom(fromBlock);
    // Several changes before one refresh keep the lowest block: 7 and then 4 leave 4. A value of
    // -1 means that nothing is waiting.
    m_repaintFrom = m_repaintFrom < 0 ? fromBlock : std::min(m_repaintFrom, fromBlock);
    refreshSoon();
}

void ConsoleTextView::appendOutput(const QString& output, const kit::Attributes& attributes)
{
    // Must be read before the append, which moves the end. A selection fails the test even when it
    // reaches the end, so it stays as it is.
    const bool caretAtEnd = m_caret == length() && m_anchor == m_caret;
    changed(m_store.append(output, m_store.formatFor(attributes)));
    // A caret that stands at the end moves along with the output.
    if (caretAtEnd)
        m_anchor = m_caret = length();
}

void ConsoleTextView::replaceOutput(qsizetype from, const QString& output, const kit::Attributes& attributes)
{
    // A negative position replaces everything, and one past the end makes this a plain append.
    changed(m_store.truncate(std::clamp<qsizetype>(from, 0, length())));
    // Has to come before appendOutput, which compares the caret with the shortened length. With
    // 100 characters cut at 80, a caret at 100 goes to 80, counts as standing at the end and
    // follows the new output.
    keepCaretOnText();
    appendOutput(output, attributes);
}

void ConsoleTextView::appendImage(const QImage& image)
{
    const bool caretAtEnd = m_caret == length() && m_anchor == m_caret;
    changed(m_store.appendImage(image));
    if (caretAtEnd)
        m_anchor = m_caret = length();
}

void ConsoleTextView::keepCaretOnText()
{
    m_anchor = std::min(m_anchor, length());
    m_caret = std::min(m_caret, length());
}

// ----- attributes

QTextCharFormat ConsoleTextView::displayedFormatAt(qsizetype position) const
{
    // The position after the last character is valid for the caret but has no character, so it
    // gets the default format.
    if (position < 0 || position >= length())
        return {};
    const Block& block = m_store.blocks()[size_t(m_store.blockAt(position))];
    const FormatRun& run = m_store.runAt(block, position - block.start);
    return run.isImage() ? QTextCharFormat() : m_store.format(run.format).format;
}

kit::Attributes ConsoleTextView::attributesAt(qsizetype position) const
{
    if (position < 0 || position >= length())
        return {};
    const Block& block = m_store.blocks()[size_t(m_store.blockAt(position))];
    const FormatRun& run = m_store.runAt(block, position - block.start);
    return run.isImage() ? kit::Attributes() : m_store.format(run.format).attributes;
}

kit::AttributedString ConsoleTextView::attributedText() const
{
    kit::AttributedString result;
    for (const Block& block : m_store.blocks()) {
        // Run ends count from the start of their block, so this starts again at 0 for each one:
        // runs ending at 5 and 9 cover 0 to 5 and 5 to 9.
        qsizetype from = 0;
        for (const FormatRun& run : block.runs) {
            if (run.isImage())
                result.append(kit::AttributedString::attachment(m_store.image(run.image()).image()));
            else
                result.append(kit::AttributedString(block.text.mid(from, run.end - from),
                                                    m_store.format(run.format).attributes));
            from = run.end;
        }
    }
    return result;
}

void ConsoleTextView::setAttributedText(const kit::AttributedString& text)
{
    // An empty string only clears, which leaves the caret at 0 and lets it move along with each
    // run appended below.
    setText(QString());
    qsizetype offset = 0;
    for (const kit::AttributedString::Run& run : text.runs()) {
        if (run.image)
            appendImage(*run.image);
        else
            appendOutput(text.string().mid(offset, run.length), run.attributes);
        // Image runs advance the offset too, because run lengths count along the whole string.
        offset += run.length;
    }
}

// ----- scrolling

void ConsoleTextView::refreshSoon()
{
    // A timer that is already running is left alone, so a burst of appends shares one refresh.
    if (!m_refresh.isActive())
        m_refresh.start(0, this);
}

void ConsoleTextView::updateScrollRange()
{
    // Switching the scroll bar can resize the viewport, and resizeEvent then calls this method
    // again. The inner call only leaves a mark, and the loop already running takes another round.
    if (m_inRangeUpdate) {
        m_rangeAgain = true;
        return;
    }
    m_inRangeUpdate = true;
    // The number of rounds is bounded, so that a bar and a text height that keep affecting each
    // other cannot hold the loop.
    for (int round = 0; round < 4; ++round) {
        m_rangeAgain = false;
        m_heightsChanged = false;
        const qreal height = contentHeight();
        const int shown = viewport()->height();
        // The bar shows once the text is taller than the view, and goes only once it is clearly
        // shorter: with the bar the text is narrower and so taller, and it must not come and go.
        QScrollBar* bar = verticalScrollBar();
        const bool barShown = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
        // With a view 400 high and a line step of 16, the bar comes at a height above 400 and goes
        // only at 368 or less.
        const bool wanted = barShown ? height > shown - 2 * lineStep() : height > shown;
        if (wanted != barShown)
            setVerticalScrollBarPolicy(wanted ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // The width changed under this round, so its height is out of date and the bar is decided
        // afresh.
        if (m_rangeAgain)
            continue;
        // Rounded up so that the last part of a pixel can be reached: a content of 1000.3 in a
        // view of 400 gives a maximum of 601.
        bar->setRange(0, std::max(0, int(std::ceil(contentHeight())) - viewport()->height()));
        bar->setPageStep(viewport()->height());
        bar->setSingleStep(std::max(1, int(lineStep())));
        if (!m_rangeAgain)
            break;
    }
    m_inRangeUpdate = false;
}

void ConsoleTextView::scrollToBottom()
{
    // The entries at the end are laid out first, so that the range reaches the real end.
    const qreal shown = viewport()->height();
    // Laying out the last entries can change their heights and so move the bottom.
    // updateScrollRange() resets m_heightsChanged, so after the inner loop the flag tells whether
    // this pass corrected anything; the passes end once none did, or after eight.
    for (int round = 0; round < 8; ++round) {
        updateScrollRange();
        const qreal bottom = verticalScrollBar()->maximum() + shown;
        if (!m_store.isEmpty())
            for (qreal y = std::max<qreal>(0, bottom - shown); y < std::min(bottom, m_heights.total());) {
                const auto [block, entry] = entryAtY(y);
                // entryAtY() has made the entry exact by now. The extra half pixel steps over its
                // lower edge, so that the next turn finds the entry below it.
                y = entryTop(block, entry) + m_store.blocks()[size_t(block)].entries[entry].height + 0.5;
            }
        if (!m_heightsChanged)
            break;
    }
    updateScrollRange();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

qreal ConsoleTextView::lineStep() const
{
    if (const std::optional<qint32> format = m_store.lastFormat())
        return m_store.format(*format).rowHeight;
    return ConsoleStoredForm::rowHeightOf(m_store.defaultFont());
}

void ConsoleTextView::scrollContentsBy(int, int)
{
    // Painting reads the scroll bar's value itself, so the distances are not needed and a repaint
    // is enough.
    viewport()->update();
}

void ConsoleTextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const qreal width = viewport()->width();
    if (width != m_width) {
        // The line at the top stays at the top: heights are measured again from the kept widths.
        const qsizetype top = m_store.isEmpty() ? 0 : positionAt(QPoint(0, 0));
        // Must be taken before m_width changes, because it depends on the old wrapping. A row 16
        // high whose top is at -6 gives 0.375 as the share scrolled out of view; if that character
        // is at 90 after the new measuring, the value grows by 90 + 6 = 96 and the row's top is at
        // -6 again.
        const QRectF before = characterRect(top);
        const qreal into = before.height() > 0 ? -before.top() / before.height() : 0;
        m_width = width;
        measureAll();
        m_rangeAgain = true;
        updateScrollRange();
        if (top > 0) {
            const QRectF after = characterRect(top);
            verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::round(after.top() + into * after.height())));
        }
    } else {
        updateScrollRange();
    }
    viewport()->update();
}

void ConsoleTextView::wheelEvent(QWheelEvent* event)
{
    // A wheel turn with a modifier key held is left to the base class.
    if (event->modifiers() != Qt::NoModifier) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    if (m_refresh.isActive())
        updateScrollRange(); // output of this turn reaches the range first
    // A notch moves the desktop's number of lines (three by default); a touchpad moves its pixels.
    qreal pixels = event->pixelDelta().isNull()
                       ? event->angleDelta().y() / 120.0 * QApplication::wheelScrollLines() * lineStep()
                       : qreal(event->pixelDelta().y());
    // The scroll bar takes whole pixels, so the fraction waits for the next event: 10.6 scrolls 10
    // and keeps 0.6, and another 10.6 makes 11.2, scrolls 11 and keeps 0.2. A positive delta moves
    // towards the top, hence the subtraction.
    pixels += m_wheelRest;
    const int whole = int(pixels);
    m_wheelRest = pixels - whole;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - whole);
    event->accept();
}

void ConsoleTextView::timerEvent(QTimerEvent* event)
{
    // A mouse held still sends no move events, so its last position is played again to let the
    // selection go on.
    if (event->timerId() == m_autoScroll.timerId()) {
        selectByMouse(m_mouseAt);
        return;
    }
    if (event->timerId() == m_caretBlink.timerId()) {
        m_caretShown = !m_caretShown;
        updateCaretArea();
        return;
    }
    if (event->timerId() != m_refresh.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    // A QBasicTimer repeats until it is stopped, and refreshSoon() starts it only when it is not
    // active.
    m_refresh.stop();
    updateScrollRange();
    // Only a change that reaches into the view is painted.
    if (m_repaintFrom >= 0 && m_repaintFrom < m_heights.size() + 1
        && m_heights.top(std::min(m_repaintFrom, m_heights.size())) <= verticalScrollBar()->value() + viewport()->height())
        viewport()->update();
    m_repaintFrom = -1;
}

// ----- painting

void ConsoleTextView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const qreal scroll = verticalScrollBar()->value();
    const QRectF area = event->rect();
    const qreal top = scroll + area.top();
    const qreal bottom = scroll + area.bottom() + 1;
    const qsizetype selectionStart = std::min(m_anchor, m_caret);
    const qsizetype selectionEnd = std::max(m_anchor, m_caret);
    const QPalette& colours = palette();

    // Cuts the selection to one layout and counts from that layout's start: a selection from 10 to
    // 30 in a layout of 50 characters starting at 20 becomes start 0, length 10. No overlap gives
    // an empty list.
    const auto selectionIn = [&](qsizetype from, qsizetype length) {
        QList<QTextLayout::FormatRange> selections;
        const qsizetype first = std::max(selectionStart, from);
        const qsizetype last = std::min(selectionEnd, from + length);
        if (last > first) {
            QTextCharFormat format;
            format.setBackground(colours.brush(QPalette::Highlight));
            format.setForeground(colours.brush(QPalette::HighlightedText));
            selections.append({int(first - from), int(last - first), format});
        }
        return selections;
    };

    const std::vector<Block>& blocks = m_store.blocks();
    if (!blocks.empty()) {
        qsizetype block = m_heights.indexAt(top);
        qreal y = m_heights.top(block);
        for (; size_t(block) < blocks.size() && y < bottom; ++block) {
            const Block& kept = blocks[size_t(block)];
            for (size_t e = 0; e < kept.entries.size() && y < bottom; ++e) {
                // Entries wholly above the exposed area are passed by their stored height and not
                // laid out.
                if (y + kept.entries[e].height <= top) {
                    y += kept.entries[e].height;
                    continue;
                }
                // Comes before the height is used, since it may correct it; y then moves on by the
                // corrected height and the entries below follow without gap or overlap.
                makeExact(block, e);
                const Entry& entry = kept.entries[e];
                const qsizetype start = kept.start + kept.entryStart(e);
                if (entry.has(Entry::Image)) {
                    const QRectF rect(QPointF(0, y - scroll), m_store.image(entry.format).shownSize(textWidth()));
                    m_store.image(entry.format).draw(painter, rect);
                    // An image takes up one position, so it is either selected or not; the shade
                    // is laid over it because it has no text background to colour.
                    if (selectionStart <= start && start < selectionEnd) {
                        QColor shade = colours.color(QPalette::Highlight);
                        shade.setAlphaF(0.4f);
                        painter.fillRect(rect, shade);
                    }
                } else {
                    qsizetype first = 0;
                    qsizetype last = 0;
                    // Only the stretches that meet the exposed area are drawn. With 12 rows of 16
                    // to a stretch, each is 192 high: an area starting 400 below the entry's top
                    // begins with stretch 2. The 0.01 keeps an area that ends exactly at 768 from
                    // asking for stretch 4, of which nothing would show. Other entries have just
                    // stretch 0.
                    if (entry.has(Entry::Uniform)) {
                        const qreal rowHeight = m_store.format(entry.format).rowHeight;
                        const qreal rows = rowsPerWindow(entry) * rowHeight;
                        first = qsizetype(std::max<qreal>(0, top - y) / rows);
                        last = qsizetype(std::max<qreal>(0, std::min<qreal>(bottom, y + entry.height) - y - 0.01) / rows);
                    }
                    for (qsizetype index = first; index <= last; ++index) {
                        const Placed placed = window(block, e, index);
                        placed.layout->draw(&painter, QPointF(0, placed.top - scroll),
                                            selectionIn(placed.position, placed.layout->text().size()),
                                            QRectF(0, area.top(), viewport()->width(), area.height() + 1));
                    }
                }
                y += entry.height;
            }
        }
    }

    // Painted last, so that it lies on top of the text. A width of 0 means that no caret is shown
    // here.
    const int width = caretWidth(m_caret);
    if (hasFocus() && m_caretShown && width > 0)
        painter.fillRect(caretRect(m_caret), colours.brush(QPalette::Text));

    // The scroll range still rests on the old estimates; the timer corrects it after painting
    // rather than in the middle of it.
    if (m_heightsChanged)
        refreshSoon();
}
