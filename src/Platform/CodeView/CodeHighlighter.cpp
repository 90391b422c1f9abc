#include "Platform/CodeView/CodeHighlighter.h"

namespace kit {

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

CodeHighlighter::CodeHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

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

void CodeHighlighter::highlightBlock(const QString& text)
{
    if (!m_lexer) {
        setCurrentBlockState(0);
        return;
    }
    int state = std::max(previousBlockState(), 0);
    for (const Token& token : m_lexer->lineTokens(text, state))
        setFormat(int(token.location), int(token.length), m_formats[size_t(token.kind)]);
    setCurrentBlockState(state);
}

} // namespace kit
