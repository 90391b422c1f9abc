#include "Extensions/ConsoleTextView.h"
#include "Extensions/ImageAttachment.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/TextFormats.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

using ConsoleStoredForm::Break;
using ConsoleStoredForm::Run;

namespace {

// Set on a block that goes on with the line of the block before it.
constexpr int continuesLineProperty = QTextFormat::UserProperty + 10;

bool continuesLine(const QTextBlock& block)
{
    return block.blockFormat().boolProperty(continuesLineProperty);
}

QTextBlockFormat blockFormatFor(Break kind)
{
    QTextBlockFormat format;
    if (kind == Break::Piece)
        format.setProperty(continuesLineProperty, true);
    return format;
}

QString readableText(QString stored)
{
    stored.replace(QChar::LineSeparator, u'\n');
    return stored;
}

QString readableBreak(Break kind)
{
    return kind == Break::Line ? QStringLiteral("\n") : QString();
}

} // namespace

ConsoleTextView::ConsoleTextView(QWidget* parent) : QTextEdit(parent), m_images(new ImageAttachment(this))
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    document()->setUndoRedoEnabled(false);
    setAcceptDrops(false);
    // Transparent, so that the console's theme colour shows behind the text.
    setFrameShape(QFrame::NoFrame);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, kit::Color::black().toQColor());
    setPalette(palette);
    viewport()->setAutoFillBackground(false);
    // Images fill the width of the console, so the text has no margin of its own.
    document()->setDocumentMargin(0);
    // Lines wrap at the last character that fits, as in a terminal: the pieces of a long line are whole
    // rows, and a line without spaces is laid out far faster.
    setWordWrapMode(QTextOption::WrapAnywhere);

    const double systemSize = QFontInfo(QApplication::font()).pointSizeF();
    const kit::Font font = kit::Font::named(QStringLiteral("Courier"), systemSize)
                               .value_or(kit::Font::monospacedSystemFont(systemSize));
    QFont shown = font.toQFont();
    shown.setStyleStrategy(QFont::PreferNoShaping);
    setFont(shown);

    connect(this, &QTextEdit::cursorPositionChanged, this, &ConsoleTextView::updateCaret);
    connect(this, &QTextEdit::selectionChanged, this, &ConsoleTextView::updateCaret);
    connect(document(), &QTextDocument::contentsChanged, this, &ConsoleTextView::updateCaret);
    updateCaret();
}

// ----- the text as it reads

qsizetype ConsoleTextView::documentLength() const
{
    return document()->characterCount() - 1;
}

qsizetype ConsoleTextView::length() const
{
    return documentLength() + m_queuedLength;
}

QString ConsoleTextView::readable(qsizetype from, qsizetype to) const
{
    QString result;
    for (QTextBlock block = document()->findBlock(int(from)); block.isValid() && block.position() < to;
         block = block.next()) {
        const qsizetype start = block.position();
        const QString text = block.text();
        const qsizetype first = std::max(from, start) - start;
        const qsizetype last = std::min(to, start + text.size()) - start;
        if (last > first)
            result += QStringView(text).mid(first, last - first);
        const qsizetype breakAt = start + text.size();
        const QTextBlock next = block.next();
        if (next.isValid() && breakAt >= from && breakAt < to && !continuesLine(next))
            result += u'\n';
    }
    result.replace(QChar::LineSeparator, u'\n');
    return result;
}

QString ConsoleTextView::text() const
{
    QString result = readable(0, documentLength());
    for (const Run& run : m_queued)
        result += readableBreak(run.before) + readableText(run.text);
    return result;
}

void ConsoleTextView::setText(const QString& text)
{
    m_queued.clear();
    m_queuedLength = 0;
    m_scrollToBottomWhenShown = false;
    document()->clear();
    if (!text.isEmpty())
        appendOutput(text, {});
}

QMimeData* ConsoleTextView::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    const QTextCursor cursor = textCursor();
    data->setText(readable(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

// ----- output

ConsoleStoredForm::BlockEnd ConsoleTextView::openBlockEnd() const
{
    // The open block begins at the last queued run with a break before it, or else in the document.
    size_t begin = m_queued.size();
    while (begin > 0 && m_queued[begin - 1].before == Break::None)
        --begin;
    ConsoleStoredForm::BlockEnd end;
    if (begin == 0)
        end = ConsoleStoredForm::blockEndOf(document()->lastBlock().text());
    else
        --begin;
    for (size_t i = begin; i < m_queued.size(); ++i)
        end = ConsoleStoredForm::blockEndAfter(end, m_queued[i]);
    return end;
}

const ConsoleTextView::OutputFormat& ConsoleTextView::outputFormatFor(const kit::Attributes& attributes)
{
    if (m_outputFormat && m_outputFormat->attributes == attributes)
        return *m_outputFormat;
    QTextCharFormat format = kit::formatFor(attributes);
    // Scripts that need shaping to be legible are still shaped; Latin text is laid out far faster.
    format.setFontStyleStrategy(QFont::PreferNoShaping);
    const QFontMetricsF metrics(format.hasProperty(QTextFormat::FontFamilies) ? format.font() : font());
    m_outputFormat = OutputFormat{attributes, format, metrics.horizontalAdvance(u'M')};
    return *m_outputFormat;
}

qsizetype ConsoleTextView::pieceLength(qreal advance) const
{
    // Cut for the width beside the vertical scroll bar: output long enough to be cut makes the bar
    // show, and the pieces must still be whole rows once it does.
    const QScrollBar* bar = verticalScrollBar();
    const int width = viewport()->width() - (bar->isVisible() ? 0 : bar->sizeHint().width());
    const qsizetype columns = advance > 0 ? qsizetype(width / advance) : 0;
    if (columns <= 0 || columns >= ConsoleStoredForm::pieceLength)
        return ConsoleStoredForm::pieceLength;
    return ConsoleStoredForm::pieceLength / columns * columns;
}

void ConsoleTextView::appendOutput(const QString& output, const kit::Attributes& attributes)
{
    const OutputFormat& format = outputFormatFor(attributes);
    ConsoleStoredForm::BlockEnd end = openBlockEnd();
    queue(ConsoleStoredForm::runsFor(output, format.format, end, pieceLength(format.advance)));
}

void ConsoleTextView::replaceOutput(qsizetype from, const QString& output, const kit::Attributes& attributes)
{
    removeFrom(std::clamp<qsizetype>(from, 0, length()));
    appendOutput(output, attributes);
}

void ConsoleTextView::appendImage(const QImage& image)
{
    queue({Run{Break::None, QString(QChar(0xFFFC)), {}, image}});
}

void ConsoleTextView::removeFrom(qsizetype from)
{
    if (from < documentLength()) {
        m_queued.clear();
        m_queuedLength = 0;
        QTextCursor cursor(document());
        cursor.setPosition(int(from));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        return;
    }
    qsizetype kept = documentLength();
    auto run = m_queued.begin();
    for (; run != m_queued.end() && kept + run->length() <= from; ++run)
        kept += run->length();
    if (run != m_queued.end() && from > kept) {
        // The cut falls inside this run's text; its break, if any, stays.
        const qsizetype breakLength = run->length() - run->text.size();
        run->text.truncate(from - kept - breakLength);
        kept = from;
        ++run;
    }
    m_queued.erase(run, m_queued.end());
    m_queuedLength = kept - documentLength();
}

void ConsoleTextView::queue(std::vector<Run> runs)
{
    for (Run& run : runs) {
        m_queuedLength += run.length();
        m_queued.push_back(std::move(run));
    }
    // Output arrives a line at a time from a fast script: the first of a turn shows at once, the rest
    // waits for the next turn and is laid out with it, rather than in a pass of its own.
    if (!m_nextTurn.isActive())
        showQueued(m_budget);
}

void ConsoleTextView::showQueued(qsizetype budget)
{
    // Shown in steps, each laid out as one change, until the budget or the turn's time is spent.
    constexpr qsizetype stepLength = 4096;
    constexpr qint64 turnMs = 25;
    QElapsedTimer clock;
    clock.start();
    qsizetype shown = 0;
    while (!m_queued.empty() && shown < budget && clock.elapsed() < turnMs)
        shown += showStep(std::min(stepLength, budget - shown));
    m_budget -= shown;
    if (clock.elapsed() >= turnMs)
        m_budget = 0;
    // The budget comes back at the next turn of the event loop, when the rest is shown.
    if (shown > 0 || !m_queued.empty())
        m_nextTurn.start(0, this);
}

qsizetype ConsoleTextView::showStep(qsizetype budget)
{
    qsizetype shown = 0;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    while (!m_queued.empty() && shown < budget) {
        Run& run = m_queued.front();
        if (run.before != Break::None) {
            cursor.insertBlock(blockFormatFor(run.before), run.format);
            run.before = Break::None;
            ++shown;
            --m_queuedLength;
        }
        if (!run.image.isNull()) {
            kit::insertImage(document(), cursor, run.image);
            run.text.clear();
            ++shown;
            --m_queuedLength;
        }
        qsizetype part = std::min(run.text.size(), budget - shown);
        if (part < run.text.size() && part > 0 && run.text.at(part).isLowSurrogate())
            ++part; // never split a surrogate pair
        if (part > 0)
            cursor.insertText(run.text.first(part), run.format);
        shown += part;
        m_queuedLength -= part;
        if (part == run.text.size())
            m_queued.pop_front();
        else
            run.text.remove(0, part);
    }
    cursor.endEditBlock();
    return shown;
}

void ConsoleTextView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_nextTurn.timerId()) {
        QTextEdit::timerEvent(event);
        return;
    }
    m_nextTurn.stop();
    m_budget = sliceLength;
    if (!m_queued.empty()) {
        showQueued(m_budget);
        return;
    }
    if (m_scrollToBottomWhenShown) {
        m_scrollToBottomWhenShown = false;
        scrollToBottom();
    }
}

// ----- attributes

namespace {

QTextCharFormat storedFormatAt(const QTextDocument* document, qsizetype position)
{
    const QTextBlock block = document->findBlock(int(position));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position >= fragment.position() && position < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    return block.charFormat();
}

} // namespace

QTextCharFormat ConsoleTextView::displayedFormatAt(qsizetype position) const
{
    if (position < 0 || position >= length())
        return {};
    if (position < documentLength())
        return storedFormatAt(document(), position);
    qsizetype start = documentLength();
    for (const Run& run : m_queued) {
        if (position < start + run.length())
            return run.format;
        start += run.length();
    }
    return {};
}

kit::Attributes ConsoleTextView::attributesAt(qsizetype position) const
{
    const QTextCharFormat format = displayedFormatAt(position);
    return format.isImageFormat() ? kit::Attributes() : kit::attributesOf(format);
}

kit::AttributedString ConsoleTextView::attributedText() const
{
    kit::AttributedString result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin() && !continuesLine(block))
            result.append(kit::AttributedString(QStringLiteral("\n")));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                for (int i = 0; i < fragment.length(); ++i)
                    result.append(kit::AttributedString::attachment(kit::imageOf(document(), format)));
            } else {
                result.append(kit::AttributedString(readableText(fragment.text()), kit::attributesOf(format)));
            }
        }
    }
    for (const Run& run : m_queued) {
        result.append(kit::AttributedString(readableBreak(run.before)));
        if (!run.image.isNull())
            result.append(kit::AttributedString::attachment(run.image));
        else
            result.append(kit::AttributedString(readableText(run.text), kit::attributesOf(run.format)));
    }
    return result;
}

void ConsoleTextView::setAttributedText(const kit::AttributedString& text)
{
    setText(QString());
    qsizetype offset = 0;
    for (const kit::AttributedString::Run& run : text.runs()) {
        if (run.image)
            appendImage(*run.image);
        else
            appendOutput(text.string().mid(offset, run.length), run.attributes);
        offset += run.length;
    }
}

// ----- selection, scrolling and the caret

kit::TextRange ConsoleTextView::selectedRange() const
{
    const QTextCursor cursor = textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void ConsoleTextView::setSelectedRange(kit::TextRange range)
{
    const qsizetype size = documentLength();
    QTextCursor cursor(document());
    cursor.setPosition(int(std::clamp<qsizetype>(range.location, 0, size)));
    cursor.setPosition(int(std::clamp<qsizetype>(range.end(), 0, size)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void ConsoleTextView::scrollToBottom()
{
    if (!m_queued.empty()) {
        m_scrollToBottomWhenShown = true;
        return;
    }
    // Lays the text out to its end, so that the scroll bar reaches it.
    const QTextBlock last = document()->lastBlock();
    const QRectF bounds = document()->documentLayout()->blockBoundingRect(last);
    verticalScrollBar()->setMaximum(std::max(verticalScrollBar()->maximum(),
                                             int(std::ceil(bounds.bottom())) - viewport()->height()));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

qreal ConsoleTextView::lineStep() const
{
    QTextCharFormat format;
    if (!m_queued.empty()) {
        format = m_queued.back().format;
    } else {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        format = cursor.charFormat();
    }
    const qreal fromFont =
        QFontMetricsF(format.hasProperty(QTextFormat::FontFamilies) ? format.font() : font()).lineSpacing();
    // A line of text as laid out at the top of the view (lines of images are far taller).
    if (const QTextLayout* layout = cursorForPosition(QPoint(0, 0)).block().layout())
        for (int i = 0; i < layout->lineCount(); ++i)
            if (const qreal height = layout->lineAt(i).height(); height > 0 && height <= 2 * fromFont)
                return height;
    return fromFont;
}

void ConsoleTextView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() != Qt::NoModifier) {
        QTextEdit::wheelEvent(event);
        return;
    }
    // A notch moves the desktop's number of lines (three by default); a touchpad moves its pixels.
    qreal pixels = event->pixelDelta().isNull()
                       ? event->angleDelta().y() / 120.0 * QApplication::wheelScrollLines() * lineStep()
                       : qreal(event->pixelDelta().y());
    pixels += m_wheelRest;
    const int whole = int(pixels);
    m_wheelRest = pixels - whole;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - whole);
    event->accept();
}

QRect ConsoleTextView::caretRect(qsizetype position) const
{
    const int width = caretWidth(position);
    if (width == 0)
        return {};
    QTextCursor cursor(document());
    cursor.setPosition(int(std::clamp<qsizetype>(position, 0, documentLength())));
    QRect rect = cursorRect(cursor);
    rect.setWidth(width);
    return rect;
}

int ConsoleTextView::caretWidth(qsizetype position) const
{
    if (position >= documentLength())
        return blockCaretWidth;
    return selectedRange().length > 0 ? 1 : 0;
}

// Only the width is set here: finding the caret's place would lay out the whole text.
void ConsoleTextView::updateCaret()
{
    const int width = caretWidth(textCursor().position());
    if (width != cursorWidth())
        setCursorWidth(width);
}
