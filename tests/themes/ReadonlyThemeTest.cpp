// The wrapper without line numbers and with a gutter of its own.
#include "Platform/Foundation/UserDefaults.h"
#include "Themes/BuiltInThemes.h"
#include "Themes/ReadonlyTheme.h"
#include "Themes/ThemeFont.h"
#include <gtest/gtest.h>

using kit::TokenKind;

namespace {

// Chosen to differ from what Midnight gives by itself, a black gutter at least 24 wide, so the
// tests can tell whose gutter is shown.
const kit::GutterStyle clearGutter{kit::Color::clear(), 0};

ReadonlyTheme readonlyMidnight()
{
    // The wrapped theme is gone when this returns: the wrapper keeps a copy.
    const auto midnight = MidnightTheme().sourceCodeTheme();
    return ReadonlyTheme(*midnight, clearGutter);
}

} // namespace

TEST(ReadonlyTheme, ShowsTheWrappedColoursWithoutLineNumbersAndWithAClearGutter)
{
    const ReadonlyTheme theme = readonlyMidnight();
    // The unwrapped theme serves as the expected value, so the colours need not be repeated here
    // and the loop below compares kind by kind.
    const MidnightSourceCodeTheme midnight;
    EXPECT_EQ(theme.backgroundColor(), kit::Color::black());
    EXPECT_FALSE(theme.lineNumbersStyle().has_value());
    EXPECT_EQ(theme.gutterStyle().backgroundColor, kit::Color::clear());
    EXPECT_EQ(theme.gutterStyle().minimumWidth, 0);
    for (TokenKind kind : {TokenKind::Plain, TokenKind::Number, TokenKind::String, TokenKind::Identifier,
                           TokenKind::Keyword, TokenKind::Comment, TokenKind::EditorPlaceholder}) {
        EXPECT_EQ(theme.color(kind), midnight.color(kind));
        EXPECT_EQ(theme.attributes(kind), (kit::Attributes{{kit::AttributeKey::ForegroundColor, midnight.color(kind)}}));
    }
    EXPECT_EQ(theme.globalAttributes(), midnight.globalAttributes());
    // Compared with the current editor font instead of a fixed one, so the check holds for
    // whatever font is set up.
    EXPECT_EQ(theme.font(), ThemeFont());
}

TEST(ReadonlyTheme, CopiesAreIndependentValues)
{
    ReadonlyTheme copy = readonlyMidnight();
    const auto clone = copy.clone();
    // Replaces the original after cloning, with another background and width 5. A clone that
    // shared state with it would now show those instead of black and 0.
    copy = ReadonlyTheme(SolarizedLightSourceCodeTheme(), {kit::Color::white(), 5});
    EXPECT_EQ(clone->backgroundColor(), kit::Color::black());
    EXPECT_EQ(clone->gutterStyle().minimumWidth, 0);
    EXPECT_EQ(copy.backgroundColor(), kit::Color::displayP3Hex(0xFCF4DC));
    EXPECT_EQ(copy.gutterStyle().minimumWidth, 5);
}

TEST(ReadonlyTheme, FontFollowsTheEditorSetting)
{
    const ReadonlyTheme theme = readonlyMidnight();
    // The theme already exists when the size changes, so a font stored at construction would fail
    // here.
    kit::UserDefaults::standard().setInteger(18, QStringLiteral("fontSize"));
    EXPECT_EQ(theme.font().pointSize(), 18);
    // Removing the entry brings back the default of 12. It also cleans up: the standard defaults
    // are shared by the whole process, and a leftover 18 would reach later tests.
    kit::UserDefaults::standard().removeObject(QStringLiteral("fontSize"));
    EXPECT_EQ(theme.font().pointSize(), 12);
}
