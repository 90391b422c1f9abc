#pragma once
#include "Platform/CodeView/DefaultSourceCodeTheme.h"
#include "Platform/CodeView/SourceCodeTheme.h"

// What the built-in source-code themes share: a background and one colour per token kind, fixed
// when the theme is made. The line-number style, the gutter's minimum width and the
// editor-placeholder colour come from the lexer kit's default theme; the gutter takes the
// background colour, and the font is the user's editor font, read at each call.
class ColorTableSourceCodeTheme : public kit::SourceCodeTheme {
public:
    std::optional<kit::LineNumbersStyle> lineNumbersStyle() const override;
    kit::GutterStyle gutterStyle() const override;
    kit::Font font() const override;
    kit::Color backgroundColor() const override;
    kit::Attributes globalAttributes() const override;
    kit::Color color(kit::TokenKind kind) const override;

protected:
    struct TokenColors {
        kit::Color plain;
        kit::Color number;
        kit::Color string;
        kit::Color identifier;
        kit::Color keyword;
        kit::Color comment;
    };
    ColorTableSourceCodeTheme(const kit::Color& backgroundColor, const TokenColors& colors);

private:
    kit::DefaultSourceCodeTheme m_defaultTheme;
    kit::Color m_backgroundColor;
    TokenColors m_colors;
};

// Gives each concrete source-code theme a `clone` that copies it as its own type.
template <class Self>
class SourceCodeThemeRecord : public ColorTableSourceCodeTheme {
public:
    std::unique_ptr<kit::SourceCodeTheme> clone() const override
    {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }

protected:
    using ColorTableSourceCodeTheme::ColorTableSourceCodeTheme;
};
