#pragma once
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/TextAttributes.h"
#include <memory>
#include <optional>

namespace kit {

enum class TokenKind { Plain, Number, String, Identifier, Keyword, Comment, EditorPlaceholder };

struct LineNumbersStyle {
    Font font;
    Color textColor;
};

struct GutterStyle {
    Color backgroundColor;
    double minimumWidth = 0;
};

// Colours and fonts of the code view. Themes are values: `clone` gives an independent copy.
class SourceCodeTheme {
public:
    virtual ~SourceCodeTheme() = default;
    virtual std::unique_ptr<SourceCodeTheme> clone() const = 0;

    virtual std::optional<LineNumbersStyle> lineNumbersStyle() const = 0;
    virtual GutterStyle gutterStyle() const = 0;
    virtual Font font() const = 0;
    virtual Color backgroundColor() const = 0;
    virtual Attributes globalAttributes() const = 0;
    // The standard form: a token's one attribute is its kind's colour as foreground.
    virtual Attributes attributes(TokenKind kind) const
    {
        return {{AttributeKey::ForegroundColor, color(kind)}};
    }
    virtual Color color(TokenKind kind) const = 0;
};

} // namespace kit
