#include "Platform/CodeView/CodeHighlighter.h"
#include <QAbstractTextDocumentLayout>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace kit {

namespace {

// Colouring done before a change returns, past the lines on screen, and in each later slice (ms).
constexpr qint64 immediateBudgetMs = 3;
constexpr qint64 sliceBudgetMs = 8;

constexpr int notColoured = -1;

} // namespace

QTextCharFormat charFormatFor(const Attributes& attributes)
{
    QTextCharFormat format;
    for (const auto& [key, value] : attributes) {
        switch (key) {
        case AttributeKey::ForegroundColor: format.setForeground(std::get<Color>(value).toQColor()); break;
        case AttributeKey::BackgroundColor: format.setBackground(std::get<Color>(value).toQColor()); break;
        case AttributeKey::Font:
            format.setFont(std::get<Font>(value).toQFont(), QTextCharFormat::FontPropertiesAll);
            break;
        }
    }
    return format;
}

CodeHighlighter::CodeHighlighter(QTextDocument* document) : QObject(document), m_document(document)
{
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, [this] {
        QElapsedTimer clock;
        clock.start();
        if (!colour([&](int) { return clock.elapsed() < sliceBudgetMs; }))
            scheduleSlice();
    });
    connect(document, &QTextDocument::contentsChange, this, &CodeHighlighter::noticeChange);
    // Colouring waits for the end of the edit: done inside it, the document would report the edit and
    // the new colours to its layout as one change across lines, which repaints the whole view.
    connect(document, &QTextDocument::contentsChanged, this, &CodeHighlighter::colourPending);
}

void CodeHighlighter::setLexer(std::unique_ptr<Lexer> lexer) { m_lexer = std::move(lexer); }

void CodeHighlighter::setTheme(const SourceCodeTheme& theme)
{
    for (size_t kind = 0; kind < m_formats.size(); ++kind)
        m_formats[kind] = charFormatFor(theme.attributes(TokenKind(kind)));
    // A placeholder is drawn as a light token that stands out on light and dark backgrounds alike,
    // its text in the theme's placeholder colour; unless the theme gives it a background of its own.
    QTextCharFormat& placeholder = m_formats[size_t(TokenKind::EditorPlaceholder)];
    if (!placeholder.hasProperty(QTextFormat::BackgroundBrush))
        placeholder.setBackground(QColor(0xB4, 0xC8, 0xEA));
}

void CodeHighlighter::rehighlight()
{
    noticeChange(0, 0, m_document->characterCount());
    colourPending();
}

void CodeHighlighter::noticeChange(int from, int, int added)
{
    QTextBlock block = m_document->findBlock(from);
    if (!block.isValid())
        return;
    QTextBlock last = m_document->findBlock(from + added);
    if (!last.isValid())
        last = m_document->lastBlock();
    for (QTextBlock edited = block; edited.isValid(); edited = edited.next()) {
        edited.setUserState(notColoured);
        if (edited == last)
            break;
    }
    m_restarts.emplace_back(block);
    m_changed = true;
}

void CodeHighlighter::colourPending()
{
    if (!m_changed)
        return;
    m_changed = false;
    const int lastVisible = m_lastVisibleLine ? m_lastVisibleLine() : 0;
    QElapsedTimer clock;
    clock.start();
    if (!colour([&](int line) { return line <= lastVisible || clock.elapsed() < immediateBudgetMs; }))
        scheduleSlice();
}

void CodeHighlighter::scheduleSlice()
{
    if (!m_slice.isActive())
        m_slice.start();
}

bool CodeHighlighter::colour(const std::function<bool(int line)>& more)
{
    int firstChanged = -1, lastChanged = -1;
    int firstPosition = 0, endPosition = 0;
    bool stopped = false;
    QList<QTextLayout::FormatRange> ranges;
    while (!m_restarts.empty() && !stopped) {
        const auto earliest = std::min_element(m_restarts.begin(), m_restarts.end(),
                                               [](const QTextCursor& a, const QTextCursor& b) {
                                                   return a.position() < b.position();
                                               });
        QTextBlock block = m_document->findBlock(earliest->position());
        m_restarts.erase(earliest);
        while (block.isValid()) {
            const int line = block.blockNumber();
            if (!more(line)) {
                m_restarts.emplace_back(block);
                stopped = true;
                break;
            }
            const int before = block.previous().isValid() ? std::max(block.previous().userState(), 0) : 0;
            int state = before;
            ranges.clear();
            if (m_lexer) {
                for (const Token& token : m_lexer->lineTokens(block.text(), state))
                    ranges.append({int(token.location), int(token.length), m_formats[size_t(token.kind)]});
            } else {
                state = 0;
            }
            if (block.layout()->formats() != ranges) {
                block.layout()->setFormats(ranges);
                if (firstChanged < 0) {
                    firstChanged = line;
                    firstPosition = block.position();
                }
                lastChanged = line;
                endPosition = block.position() + block.length() - 1;
            }
            const int old = block.userState();
            block.setUserState(state);
            block = block.next();
            // The next line starts as before and is coloured already: the lines after it stand.
            if (old == state && (!block.isValid() || block.userState() != notColoured))
                break;
        }
    }
    if (firstChanged >= 0) {
        {
            // The layout drops the changed lines' old layouts; the view repaints only those it shows,
            // on the signal below, rather than the whole view for a change across lines.
            const QSignalBlocker blocker(m_document->documentLayout());
            m_document->markContentsDirty(firstPosition, endPosition - firstPosition);
        }
        emit linesRecoloured(firstChanged, lastChanged);
    }
    return m_restarts.empty();
}

} // namespace kit
