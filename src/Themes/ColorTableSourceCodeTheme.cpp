/*
 * Answers a code view's styling questions from three places: the colours stored at construction, a
 * default kit theme held as a member, and ThemeFont(). The base text colour in globalAttributes()
 * goes through color(), so it is the same as the plain-token colour. Colours stay fixed for the
 * object's life, while a font changed in the user defaults shows at the next call.
 */
#include "Themes/ColorTableSourceCodeTheme.h"
#include "Themes/ThemeFont.h"

ColorTableSourceCodeTheme::ColorTableSourceCodeTheme(const kit::Color& backgroundColor,
                                                     const TokenColors& colors)
    : m_backgroundColor(backgroundColor), m_colors(colors)
{
}

std::optional<kit::LineNumbersStyle> ColorTableSourceCodeTheme::lineNumbersStyle() const
{
    return m_defaultTheme.lineNumbersStyle();
}

kit::GutterStyle ColorTableSourceCodeTheme::gutterStyle() const
{
    // The gutter always has the editor's background, whatever the kit's own gutter colour is.
    return kit::GutterStyle{m_backgroundColor, m_defaultTheme.gutterStyle().minimumWidth};
}

kit::Font ColorTableSourceCodeTheme::font() const { return ThemeFont(); }

kit::Color ColorTableSourceCodeTheme::backgroundColor() const { return m_backgroundColor; }

kit::Attributes ColorTableSourceCodeTheme::globalAttributes() const
{
    return {{kit::AttributeKey::Font, ThemeFont()},
            {kit::AttributeKey::ForegroundColor, color(kit::TokenKind::Plain)}};
}

kit::Color ColorTableSourceCodeTheme::color(kit::TokenKind kind) const
{
    switch (kind) {
    case kit::TokenKind::Plain: return m_colors.plain;
    case kit::TokenKind::Number: return m_colors.number;
    case kit::TokenKind::String: return m_colors.string;
    case kit::TokenKind::Identifier: return m_colors.identifier;
    case kit::TokenKind::Keyword: return m_colors.keyword;
    case kit::TokenKind::Comment: return m_colors.comment;
    case kit::TokenKind::EditorPlaceholder: break;
    }
    // Reached for EditorPlaceholder and for a value outside the listed kinds, so both get the
    // default theme's placeholder colour and no path ends without a result.
    return m_defaultTheme.color(kit::TokenKind::EditorPlaceholder);
}
