/*
 * Supplies fixed colours and fonts through the SourceCodeTheme interface. The object holds no
 * state: a getter builds its value afresh on each call, and a clone is a plain copy. The global
 * attributes and the placeholder colour come from the other getters, so a changed constant carries
 * through to them.
 */
#include "Platform/CodeView/DefaultSourceCodeTheme.h"

namespace kit {

// "Menlo" when a close relative is installed, else the system's monospaced font.
static Font menlo(double pointSize)
{
    if (auto font = Font::named(QStringLiteral("Menlo"), pointSize))
        return *font;
    return Font::monospacedSystemFont(pointSize);
}

std::unique_ptr<SourceCodeTheme> DefaultSourceCodeTheme::clone() const
{
    return std::make_unique<DefaultSourceCodeTheme>(*this);
}

std::optional<LineNumbersStyle> DefaultSourceCodeTheme::lineNumbersStyle() const
{
    return LineNumbersStyle{menlo(10), Color::srgbHex(0x646464)};
}

GutterStyle DefaultSourceCodeTheme::gutterStyle() const
{
    return GutterStyle{Color::srgbHex(0x292A30), gutterMinimumWidth};
}

Font DefaultSourceCodeTheme::font() const { return menlo(12); }

Color DefaultSourceCodeTheme::backgroundColor() const { return Color::srgbHex(0x1F2029); }

Attributes DefaultSourceCodeTheme::globalAttributes() const
{
    return {{AttributeKey::ForegroundColor, color(TokenKind::Plain)}, {AttributeKey::Font, font()}};
}

Color DefaultSourceCodeTheme::color(TokenKind kind) const
{
    switch (kind) {
    case TokenKind::Plain: return Color::srgbHex(0xDFDFE0);
    case TokenKind::Number: return Color::srgbHex(0xD0BF69);
    case TokenKind::String: return Color::srgbHex(0xFC6A5D);
    case TokenKind::Identifier: return Color::srgbHex(0x67B7A4);
    case TokenKind::Keyword: return Color::srgbHex(0xFC5FA3);
    case TokenKind::Comment: return Color::srgbHex(0x6C7986);
    // Takes the background's own colour, so the characters of a placeholder do not show against
    // the page.
    case TokenKind::EditorPlaceholder: return backgroundColor();
    }
    // Reached only by a value outside the enum, as the switch covers each kind; it falls back to
    // the Plain colour.
    return Color::srgbHex(0xDFDFE0);
}

} // namespace kit
