/*
 * Places a text view beside a line-number gutter and keeps both, along with a syntax highlighter,
 * on one theme. Edits reach the highlighter through the text view's document, and it reports
 * recoloured lines back so that just the visible ones are repainted. A theme change passes through
 * palettes, font, gutter and highlighter and ends in a new layout. Text view callbacks arrive here
 * and are passed on to the delegate, if one is set.
 */
#include "Platform/CodeView/CodeView.h"
#include "Platform/CodeView/CodeHighlighter.h"
#include "Platform/CodeView/DefaultSourceCodeTheme.h"
#include "Platform/CodeView/LineNumberGutter.h"
#include <QTextBlock>
#include <cmath>

namespace kit {

CodeView::CodeView(QWidget* parent)
    : QWidget(parent), m_theme(std::make_unique<DefaultSourceCodeTheme>())
{
    m_textView = new TextView(this);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_textView->setDelegate(this);
    m_gutter = new LineNumberGutter(*m_textView, this);
    m_highlighter = new CodeHighlighter(m_textView->document());
    m_highlighter->setLastVisibleLine([this] {
        const std::vector<TextView::VisibleLine> lines = m_textView->visibleLines();
        return lines.empty() ? 0 : lines.back().lineIndex;
    });
    connect(m_highlighter, &CodeHighlighter::linesRecoloured, this, &CodeView::repaintLines);
    setAutoFillBackground(true);

    connect(m_textView, &QPlainTextEdit::updateRequest, m_gutter, [this](const QRect&, int) { m_gutter->update(); });
    // More lines can need wider numbers. The children are laid out again only when the width
    // really differs, not at every new line.
    connect(m_textView, &QPlainTextEdit::blockCountChanged, this, [this](int) {
        if (m_gutter->preferredWidth() != m_gutterWidth)
            layoutChildren();
    });
    // Must come last: it uses the text view, the gutter and the highlighter.
    applyThemeToViews();
}

CodeView::~CodeView()
{
    // The text view may outlive a delegate that passed it on; it must not call into a dead view.
    if (m_textView->delegate() == this)
        m_textView->setDelegate(nullptr);
}

QString CodeView::text() const { return m_textView->text(); }

void CodeView::setText(const QString& text)
{
    // The lexer goes in before the text, since the text change starts the colouring at once.
    // Without a delegate the lexer is null and the text stays uncoloured.
    m_highlighter->setLexer(m_delegate ? m_delegate->lexerForSource(text) : nullptr);
    // The new text is coloured as it goes in, line by line with the lexer's state.
    m_textView->setText(text);
}

void CodeView::insertText(const QString& text) { m_textView->insertText(text); }

void CodeView::setTheme(const SourceCodeTheme& theme)
{
    m_theme = theme.clone();
    applyThemeToViews();
}

void CodeView::applyThemeToViews()
{
    const SourceCodeTheme& theme = *m_theme;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.backgroundColor().toQColor());
    palette.setColor(QPalette::Base, theme.backgroundColor().toQColor());
    setPalette(palette);

    QPalette textPalette = m_textView->palette();
    textPalette.setColor(QPalette::Base, theme.backgroundColor().toQColor());
    textPalette.setColor(QPalette::Window, theme.backgroundColor().toQColor());
    const Attributes global = theme.globalAttributes();
    if (auto* value = findAttribute(global, AttributeKey::ForegroundColor))
        textPalette.setColor(QPalette::Text, std::get<Color>(*value).toQColor());
    m_textView->setPalette(textPalette);
    // A font among the global attributes wins over the theme's own font.
    QFont font = theme.font().toQFont();
    if (auto* value = findAttribute(global, AttributeKey::Font))
        font = std::get<Font>(*value).toQFont();
    m_textView->setFont(font);
    // Measured from the font just set, so a tab stays four spaces wide: with 8-pixel spaces, 32
    // pixels.
    m_textView->setTabStopDistance(4 * QFontMetricsF(font).horizontalAdvance(u' '));

    m_gutter->setStyle(theme.lineNumbersStyle(), theme.gutterStyle());
    m_highlighter->setTheme(theme);
    // Setting the theme only refills the highlighter's formats; lines already coloured keep the
    // old ones until this runs.
    m_highlighter->rehighlight();
    layoutChildren();
}

void CodeView::setContentInset(const QMarginsF& inset) { m_textView->setContentInset(inset); }

void CodeView::setContentInsetBottom(qreal bottom)
{
    QMarginsF inset = m_textView->contentInset();
    inset.setBottom(bottom);
    m_textView->setContentInset(inset);
}

int CodeView::gutterWidth() const { return std::max(m_gutterWidth, 0); }

bool CodeView::showsLineNumbers() const { return m_gutter->showsLineNumbers(); }

void CodeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void CodeView::layoutChildren()
{
    m_gutterWidth = m_gutter->preferredWidth();
    m_gutter->setGeometry(0, 0, m_gutterWidth, height());
    m_gutter->setVisible(m_gutterWidth > 0);
    // A view narrower than its gutter gives the text a width of 0, not a negative one.
    m_textView->setGeometry(m_gutterWidth, 0, std::max(0, width() - m_gutterWidth), height());
    m_gutter->update();
}

// The highlighter blocks the layout's own signals while it marks lines dirty, so the new colours
// show through this repaint.
void CodeView::repaintLines(int first, int last)
{
    QRect changed;
    for (const TextView::VisibleLine& line : m_textView->visibleLines())
        if (line.lineIndex >= first && line.lineIndex <= last)
            changed |= QRect(0, int(line.top), m_textView->viewport()->width(), int(std::ceil(line.height)) + 1);
    if (!changed.isEmpty())
        m_textView->viewport()->update(changed);
}

bool CodeView::isColouring() const { return m_textView->isLoading() || m_highlighter->isColouring(); }

void CodeView::textViewDidChange(TextView*)
{
    if (m_delegate)
        m_delegate->didChangeText(this);
}

void CodeView::textViewDidChangeSelection(TextView*)
{
    if (m_delegate)
        m_delegate->didChangeSelectedRange(this, m_textView->selectedRange());
}

} // namespace kit
