// The eleven built-in themes against their table: names, types, keyboard and bar styles and every
// colour, with how each colour is made (sRGB, Display P3, system black or white) kept apart.
#include "Themes/BuiltInThemes.h"
#include "Themes/Themes.h"
#include <gtest/gtest.h>
#include <typeindex>

using kit::Color;
using kit::TokenKind;
using Appearance = kit::TextView::KeyboardAppearance;

namespace {

// Short makers keep a table row on two lines, and which one is used matters as much as the digits:
// the tests hold that the same digits in sRGB and in Display P3 are unequal colours.
Color S(unsigned rgb) { return Color::srgbHex(rgb); }
Color P(unsigned rgb) { return Color::displayP3Hex(rgb); }
// System white and black are used wherever a theme is expected to take the system colour. Writing
// S(0xFFFFFF) in place of W would fail the comparison, since the colour space counts too.
const Color W = Color::white();
const Color B = Color::black();

// One expected theme, filled by position. The seven colours share one type, so two swapped entries
// still compile and only show up as a failing comparison. The types are held as std::type_index
// because, unlike std::type_info, it can be copied into a row.
struct ThemeRow {
    const char* name;
    std::type_index themeType;
    std::type_index sourceThemeType;
    bool dark;
    Color background, plain, number, string, identifier, keyword, comment;
};

// Row order is part of the expectation: row i is compared with entry i of Themes(), so a theme
// added or moved there needs the same change here.
const std::vector<ThemeRow>& table()
{
    // Built on the first call, which comes from inside a running test, when W and B are already
    // initialised.
    static const std::vector<ThemeRow> rows{
        {"Xcode", typeid(XcodeTheme), typeid(XcodeSourceCodeTheme), false,
         W, B, S(0x1C00CF), S(0xC41A16), S(0x326D74), S(0x9B2393), S(0x536579)},
        {"Xcode Dark", typeid(XcodeDarkTheme), typeid(XcodeDarkSourceCodeTheme), true,
         P(0x1F1F24), W, S(0x9686F5), S(0xFC6A5D), P(0x7AC8B6), S(0xFC5FA3), S(0x536579)},
        {"Basic", typeid(BasicTheme), typeid(BasicSourceCodeTheme), false,
         W, B, B, S(0xA31515), S(0x2B839F), S(0x0000FF), S(0x008000)},
        {"Dusk", typeid(DuskTheme), typeid(DuskSourceCodeTheme), true,
         P(0x1F2029), W, S(0x149C92), S(0xD3232E), P(0x259097), S(0xD7008F), S(0x45BB3E)},
        {"LowKey", typeid(LowKeyTheme), typeid(LowKeySourceCodeTheme), false,
         W, B, S(0x262C6A), S(0x702C51), P(0x476A97), S(0x262C6A), S(0x435138)},
        {"Midnight", typeid(MidnightTheme), typeid(MidnightSourceCodeTheme), true,
         B, W, S(0x786DFF), S(0xFF2C38), P(0x00A0FF), S(0xD31895), S(0x41CC45)},
        {"Sunset", typeid(SunsetTheme), typeid(SunsetSourceCodeTheme), false,
         P(0xFFFCE5), B, S(0x294277), S(0xDF0700), S(0x476A97), S(0x294277), P(0xC3741C)},
        {"WWDC16", typeid(WWDC16Theme), typeid(WWDC16SourceCodeTheme), true,
         P(0x1F2029), W, S(0x746DB0), S(0xD1242E), S(0x139D92), S(0x83BD5B), P(0x51727C)},
        {"Cool Glow", typeid(CoolGlowTheme), typeid(CoolGlowSourceCodeTheme), true,
         P(0x06071D), W, S(0xF8FBB1), S(0x92FFA3), S(0x60A4F1), S(0x2BF1DC), P(0xAEAEAE)},
        {"Solarized Light", typeid(SolarizedLightTheme), typeid(SolarizedLightSourceCodeTheme), false,
         P(0xFCF4DC), S(0x586E75), S(0xDC322F), S(0xCB4B16), S(0x268BD2), S(0xD33682), S(0x93A1A1)},
        {"Solarized Dark", typeid(SolarizedDarkTheme), typeid(SolarizedDarkSourceCodeTheme), true,
         P(0x002B36), S(0x93A1A1), S(0xDC322F), S(0xCB4B16), S(0x268BD2), S(0xD33682), S(0x586E75)},
    };
    return rows;
}

} // namespace

TEST(ColorTable, EveryThemeInOrderWithEveryColour)
{
    const auto& themes = Themes();
    // This has to stop the test on a mismatch, because the loop uses one index for both lists and
    // would read past the end of a shorter table.
    ASSERT_EQ(themes.size(), table().size());
    for (size_t i = 0; i < themes.size(); ++i) {
        const ThemeRow& row = table()[i];
        SCOPED_TRACE(row.name);
        const Theme& theme = *themes[i].value;
        EXPECT_EQ(themes[i].name, QString::fromUtf8(row.name));
        // typeid on the reference gives the type of the object behind it, so this tells the
        // concrete theme class apart even though the list hands out the base type.
        EXPECT_EQ(std::type_index(typeid(theme)), row.themeType);
        EXPECT_EQ(theme.keyboardAppearance(), row.dark ? Appearance::Dark : Appearance::Default);
        EXPECT_EQ(theme.barStyle(), row.dark ? kit::BarStyle::Black : kit::BarStyle::Default);

        // Held in a local for the rest of the pass, so that all the colour checks below ask the
        // same source theme object.
        const auto source = theme.sourceCodeTheme();
        EXPECT_EQ(std::type_index(typeid(*source)), row.sourceThemeType);
        EXPECT_EQ(source->backgroundColor(), row.background);
        EXPECT_EQ(source->color(TokenKind::Plain), row.plain);
        EXPECT_EQ(source->color(TokenKind::Number), row.number);
        EXPECT_EQ(source->color(TokenKind::String), row.string);
        EXPECT_EQ(source->color(TokenKind::Identifier), row.identifier);
        EXPECT_EQ(source->color(TokenKind::Keyword), row.keyword);
        EXPECT_EQ(source->color(TokenKind::Comment), row.comment);
        // The same for every theme, light or dark: the kit default theme's background.
        EXPECT_EQ(source->color(TokenKind::EditorPlaceholder), S(0x1F2029));
        // The whole attribute list is compared, so an additional attribute such as a font would
        // fail as well as a wrong colour.
        EXPECT_EQ(source->attributes(TokenKind::String),
                  (kit::Attributes{{kit::AttributeKey::ForegroundColor, row.string}}));
    }
}

TEST(ColorTable, ComponentsAreEightBitDigitsOver255AndSpacesStayApart)
{
    // Traced by hand: 1C is 1*16+12 = 28 and CF is 12*16+15 = 207, each divided by 255. The six
    // digits hold no alpha, which is expected to be fully opaque.
    const Color number = XcodeSourceCodeTheme().color(TokenKind::Number); // 1C00CF sRGB
    EXPECT_EQ(number.space(), Color::Space::SRGB);
    EXPECT_DOUBLE_EQ(number.red(), 28.0 / 255.0);
    EXPECT_DOUBLE_EQ(number.green(), 0.0);
    EXPECT_DOUBLE_EQ(number.blue(), 207.0 / 255.0);
    EXPECT_DOUBLE_EQ(number.alpha(), 1.0);

    // Same digits, different making: LowKey's identifier is P3, Sunset's sRGB.
    EXPECT_EQ(LowKeySourceCodeTheme().color(TokenKind::Identifier).space(), Color::Space::DisplayP3);
    // Both themes have the digits 476A97 for identifiers, so the inequality that follows can only
    // come from the colour space.
    EXPECT_EQ(SunsetSourceCodeTheme().color(TokenKind::Identifier).space(), Color::Space::SRGB);
    EXPECT_NE(LowKeySourceCodeTheme().color(TokenKind::Identifier),
              SunsetSourceCodeTheme().color(TokenKind::Identifier));
    // Dusk's background is P3 1F2029, the placeholder sRGB 1F2029.
    const DuskSourceCodeTheme dusk;
    // Equality works across themes: two separately defined colours with the same space and digits
    // compare equal, which gives the inequality on the next line its meaning.
    EXPECT_EQ(dusk.backgroundColor(), WWDC16SourceCodeTheme().backgroundColor());
    EXPECT_NE(dusk.backgroundColor(), dusk.color(TokenKind::EditorPlaceholder));
    // System white is not the component colour FFFFFF.
    EXPECT_EQ(XcodeSourceCodeTheme().backgroundColor().space(), Color::Space::SystemWhite);
    EXPECT_NE(XcodeSourceCodeTheme().backgroundColor(), S(0xFFFFFF));
}

TEST(ColorTable, GutterTakesTheBackgroundAndTheKitsWidthAndLineNumbersTheKitsStyle)
{
    // The gutter is compared with each theme's own background instead of a table column, so a
    // theme that gets a new background needs no change here.
    for (const NamedTheme& entry : Themes()) {
        SCOPED_TRACE(entry.name.toStdString());
        const auto source = entry.value->sourceCodeTheme();
        const kit::GutterStyle gutter = source->gutterStyle();
        EXPECT_EQ(gutter.backgroundColor, source->backgroundColor());
        EXPECT_EQ(gutter.minimumWidth, 24);

        const auto lineNumbers = source->lineNumbersStyle();
        // An assertion, since the lines below dereference the optional and an empty one must not
        // be read.
        ASSERT_TRUE(lineNumbers.has_value());
        EXPECT_EQ(lineNumbers->font.name(), QStringLiteral("Menlo"));
        EXPECT_EQ(lineNumbers->font.pointSize(), 10);
        EXPECT_EQ(lineNumbers->textColor, S(0x646464));
    }
    // The loop only shows that gutter and background agree with each other. These two pin the
    // gutter to known colours, one dark theme and one light.
    EXPECT_EQ(MidnightSourceCodeTheme().gutterStyle().backgroundColor, B);
    EXPECT_EQ(BasicSourceCodeTheme().gutterStyle().backgroundColor, W);
}

TEST(ColorTable, GlobalAttributesAreTheFontThenThePlainColour)
{
    // The references point at the themes in the list, so those have to outlive this array. The
    // indexes depend on the list order: 0, 8 and 9 are the first, ninth and tenth rows of the
    // table above.
    const struct {
        const Theme& theme;
        Color plain;
    } cases[] = {
        {*Themes()[9].value, S(0x586E75)}, // Solarized Light
        {*Themes()[0].value, B},           // Xcode
        {*Themes()[8].value, W},           // Cool Glow
    };
    for (const auto& c : cases) {
        const auto source = c.theme.sourceCodeTheme();
        const kit::Attributes attributes = source->globalAttributes();
        // Stops before the indexing below if an entry is missing. Order is checked as well as
        // content: the font has to come first and the plain colour second.
        ASSERT_EQ(attributes.size(), 2u);
        EXPECT_EQ(attributes[0].first, kit::AttributeKey::Font);
        // The key check before this does not stop the test, and std::get throws when the value
        // holds another type, so a wrong entry here ends the test with an exception.
        EXPECT_EQ(std::get<kit::Font>(attributes[0].second), source->font());
        EXPECT_EQ(attributes[1].first, kit::AttributeKey::ForegroundColor);
        EXPECT_EQ(std::get<Color>(attributes[1].second), c.plain);
    }
}

TEST(ColorTable, CopiesAreValuesOfTheirOwnType)
{
    for (const NamedTheme& entry : Themes()) {
        const auto copy = entry.value->clone();
        // If the clone were the same object, the type comparison below would hold trivially, so
        // the test stops here in that case.
        ASSERT_NE(copy.get(), entry.value.get());
        EXPECT_EQ(std::type_index(typeid(*copy)), std::type_index(typeid(*entry.value)));
        const auto source = copy->sourceCodeTheme();
        const auto sourceCopy = source->clone();
        // A copy made through the base type could lose its concrete class. Comparing the dynamic
        // types catches that, for the theme and then for the source theme obtained from its copy.
        EXPECT_EQ(std::type_index(typeid(*sourceCopy)), std::type_index(typeid(*source)));
        EXPECT_EQ(sourceCopy->backgroundColor(), source->backgroundColor());
    }
}
