#pragma once
#include "Platform/CodeView/SourceCodeTheme.h"
#include <memory>

// A source-code theme that shows another without line numbers and with a gutter of its own (the
// editor and the theme chooser give it the clear colour and width 0). Colours and the background
// are the wrapped theme's; the font is the user's editor font.
class ReadonlyTheme final : public kit::SourceCodeTheme {
public:
    ReadonlyTheme(const kit::SourceCodeTheme& defaultTheme, const kit::GutterStyle& gutterStyle);
    ReadonlyTheme(const ReadonlyTheme& other);
    ReadonlyTheme& operator=(const ReadonlyTheme& other);

    std::unique_ptr<kit::SourceCodeTheme> clone() const override;

    std::optional<kit::LineNumbersStyle> lineNumbersStyle() const override;
    kit::GutterStyle gutterStyle() const override;
    kit::Font font() const override;
    kit::Color backgroundColor() const override;
    kit::Attributes globalAttributes() const override;
    kit::Color color(kit::TokenKind kind) const override;

private:
    std::unique_ptr<kit::SourceCodeTheme> m_defaultTheme;
    kit::GutterStyle m_gutterStyle;
};
