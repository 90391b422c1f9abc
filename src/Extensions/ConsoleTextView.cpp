#include "Extensions/ConsoleTextView.h"
#include "Extensions/ImageAttachment.h"
#include "Platform/UI/Font.h"
#include <QApplication>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

ConsoleTextView::ConsoleTextView(QWidget* parent) : kit::TextView(parent), m_images(new ImageAttachment(this))
{
    // Transparent, so that the console's theme colour shows behind the text.
    setFrameShape(QFrame::NoFrame);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    viewport()->setAutoFillBackground(false);
    // Images fill the width of the console, so the text has no margin of its own.
    document()->setDocumentMargin(0);
    setTextColor(kit::Color::black());

    const double systemSize = QFontInfo(QApplication::font()).pointSizeF();
    const kit::Font font = kit::Font::named(QStringLiteral("Courier"), systemSize)
                               .value_or(kit::Font::monospacedSystemFont(systemSize));
    setFont(font.toQFont());

    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &ConsoleTextView::updateCaret);
    connect(this, &QPlainTextEdit::selectionChanged, this, &ConsoleTextView::updateCaret);
    connect(document(), &QTextDocument::contentsChanged, this, &ConsoleTextView::updateCaret);
    connect(document(), &QTextDocument::contentsChange, this, [this] { m_lastParagraphLines.reset(); });
    updateCaret();
}

QString ConsoleTextView::text() const
{
    QString shown = kit::TextView::text();
    shown.replace(QChar::LineSeparator, u'\n');
    return shown;
}

int ConsoleTextView::linesInParagraphBefore(qsizetype position) const
{
    if (position == length() && m_lastParagraphLines)
        return *m_lastParagraphLines;
    const QTextBlock block = document()->findBlock(int(position));
    return int(QStringView(block.text()).left(position - block.position()).count(QChar::LineSeparator));
}

std::pair<QString, int> ConsoleTextView::storedForm(const QString& output, qsizetype position) const
{
    int lines = linesInParagraphBefore(position);
    QString stored;
    stored.reserve(output.size());
    for (qsizetype i = 0; i < output.size(); ++i) {
        const QChar c = output.at(i);
        if (c != u'\n' && c != u'\r') {
            stored += c;
            continue;
        }
        if (c == u'\r' && i + 1 < output.size() && output.at(i + 1) == u'\n')
            ++i; // a CR LF pair is one line break
        if (++lines < linesPerParagraph) {
            stored += QChar::LineSeparator;
        } else {
            stored += u'\n';
            lines = 0;
        }
    }
    return {stored, lines};
}

void ConsoleTextView::insertOutput(qsizetype from, const QString& output, const kit::Attributes& attributes)
{
    from = std::clamp<qsizetype>(from, 0, length());
    const auto [stored, openLines] = storedForm(output, from);
    replaceAttributedText({from, length() - from}, kit::AttributedString(stored, attributes));
    m_lastParagraphLines = openLines; // set after the change, which forgets the old count
}

void ConsoleTextView::appendOutput(const QString& output, const kit::Attributes& attributes)
{
    insertOutput(length(), output, attributes);
}

void ConsoleTextView::replaceOutput(qsizetype from, const QString& output, const kit::Attributes& attributes)
{
    insertOutput(from, output, attributes);
}

QRect ConsoleTextView::caretRect(qsizetype position) const
{
    const int width = caretWidth(position);
    if (width == 0)
        return {};
    QTextCursor cursor(document());
    cursor.setPosition(int(std::clamp<qsizetype>(position, 0, length())));
    QRect rect = cursorRect(cursor);
    rect.setWidth(width);
    return rect;
}

int ConsoleTextView::caretWidth(qsizetype position) const
{
    if (position >= length())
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
