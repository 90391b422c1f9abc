/*
 * Wraps a private clone of another source-code theme, forwards colour questions to it and answers
 * for line numbers, gutter and font itself. The clone lets the caller's theme be destroyed while
 * this one lives.
 */
#include "Themes/ReadonlyTheme.h"
#include "Themes/ThemeFont.h"

ReadonlyTheme::ReadonlyTheme(const kit::SourceCodeTheme& defaultTheme, const kit::GutterStyle& gutterStyle)
    : m_defaultTheme(defaultTheme.clone()), m_gutterStyle(gutterStyle)
{
}

// A unique_ptr can't be copied, so the wrapped theme is cloned; clone() relies on this
// constructor.
ReadonlyTheme::ReadonlyTheme(const ReadonlyTheme& other)
    : m_defaultTheme(other.m_defaultTheme->clone()), m_gutterStyle(other.m_gutterStyle)
{
}

ReadonlyTheme& ReadonlyTheme::operator=(const ReadonlyTheme& other)
{
    if (this != &other) {
        // The clone is made before the old theme is released, so an exception from it leaves this
        // object unchanged.
        m_defaultTheme = other.m_defaultTheme->clone();
        m_gutterStyle = other.m_gutterStyle;
    }
    return *this;
}

std::unique_ptr<kit::SourceCodeTheme> ReadonlyTheme::clone() const
{
    return std::make_unique<ReadonlyTheme>(*this);
}

std::optional<kit::LineNumbersStyle> ReadonlyTheme::lineNumbersStyle() const { return std::nullopt; }

kit::GutterStyle ReadonlyTheme::gutterStyle() const { return m_gutterStyle; }

kit::Font ReadonlyTheme::font() const { return ThemeFont(); }

kit::Color ReadonlyTheme::backgroundColor() const { return m_defaultTheme->backgroundColor(); }

kit::Attributes ReadonlyTheme::globalAttributes() const { return m_defaultTheme->globalAttributes(); }

kit::Color ReadonlyTheme::color(kit::TokenKind kind) const { return m_defaultTheme->color(kind); }
