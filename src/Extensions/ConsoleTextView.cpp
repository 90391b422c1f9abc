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
    updateCaret();
}

QString ConsoleTextView::text() const
{
    QString shown = kit::TextView::text();
    shown.replace(QChar::LineSeparator, u'\n');
    return shown;
}

QString ConsoleTextView::storedForm(const QString& output, qsizetype position) const
{
    // Lines already in the paragraph that the output continues.
    const QTextBlock block = document()->findBlock(int(position));
    int lines = int(block.text().left(position - block.position()).count(QChar::LineSeparator));
    QString stored;
    stored.reserve(output.size());
    for (qsizetype i = 0; i < output.size(); ++i) {
        const QChar c = output.at(i);
        const bool crlf = c == u'\r' && i + 1 < output.size() && output.at(i + 1) == u'\n';
        if (c != u'\n' && c != u'\r') {
            stored += c;
            continue;
        }
        if (crlf)
            ++i;
        if (++lines < linesPerParagraph) {
            stored += QChar::LineSeparator;
        } else {
            stored += u'\n';
            lines = 0;
        }
    }
    return stored;
}

void ConsoleTextView::appendOutput(const QString& output, const kit::Attributes& attributes)
{
    appendAttributedText(kit::AttributedString(storedForm(output, length()), attributes));
}

void ConsoleTextView::replaceOutput(qsizetype from, const QString& output, const kit::Attributes& attributes)
{
    from = std::clamp<qsizetype>(from, 0, length());
    replaceAttributedText({from, length() - from}, kit::AttributedString(storedForm(output, from), attributes));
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
