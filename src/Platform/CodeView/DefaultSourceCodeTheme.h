#pragma once
#include "Platform/CodeView/SourceCodeTheme.h"

namespace kit {

// The lexer kit's own theme: light text on a dark slate background. The app's themes take three values
// from it: the line-number style ("Menlo" 10 pt in 646464), the gutter's minimum width (24) and the
// editor-placeholder colour, which is this theme's background colour (1F2029).
class DefaultSourceCodeTheme : public SourceCodeTheme {
public:
    DefaultSourceCodeTheme() = default;

    std::unique_ptr<SourceCodeTheme> clone() const override;

    std::optional<LineNumbersStyle> lineNumbersStyle() const override;
    GutterStyle gutterStyle() const override;
    Font font() const override;
    Color backgroundColor() const override;
    Attributes globalAttributes() const override;
    Color color(TokenKind kind) const override;

    static constexpr double gutterMinimumWidth = 24;
};

} // namespace kit
