/*
 * Holds the values of the built-in themes as constructor arguments and nothing else. Each
 * source-code theme hands its base a background and six token colours; each theme hands its base a
 * keyboard appearance and a bar style. The colours are told apart by position alone, so two
 * swapped entries still compile and simply colour the wrong tokens.
 */
#include "Themes/BuiltInThemes.h"

using kit::Color;
using Appearance = kit::TextView::KeyboardAppearance;
using kit::BarStyle;

// Components are the 8-bit digits divided by 255. How a colour is made is part of its value: the
// same digits in sRGB and in Display P3 are two different colours.
static Color srgb(unsigned rgb) { return Color::srgbHex(rgb); }
// For example 0x1F1F24 has the components 31, 31 and 36, about 0.122, 0.122 and 0.141 in Display
// P3.
static Color p3(unsigned rgb) { return Color::displayP3Hex(rgb); }

// Background, then plain, number, string, identifier, keyword and comment.

XcodeSourceCodeTheme::XcodeSourceCodeTheme()
    : SourceCodeThemeRecord(Color::white(), {Color::black(), srgb(0x1C00CF), srgb(0xC41A16), srgb(0x326D74),
                                             srgb(0x9B2393), srgb(0x536579)})
{
}

// The two colour spaces are mixed within one table: here the background and the identifier are
// Display P3, the other hex values sRGB. Keep the maker along with the digits when copying an
// entry.
XcodeDarkSourceCodeTheme::XcodeDarkSourceCodeTheme()
    : SourceCodeThemeRecord(p3(0x1F1F24), {Color::white(), srgb(0x9686F5), srgb(0xFC6A5D), p3(0x7AC8B6),
                                           srgb(0xFC5FA3), srgb(0x536579)})
{
}

// Plain text and numbers are both black, so numbers do not stand out in this theme.
BasicSourceCodeTheme::BasicSourceCodeTheme()
    : SourceCodeThemeRecord(Color::white(), {Color::black(), Color::black(), srgb(0xA31515), srgb(0x2B839F),
                                             srgb(0x0000FF), srgb(0x008000)})
{
}

DuskSourceCodeTheme::DuskSourceCodeTheme()
    : SourceCodeThemeRecord(p3(0x1F2029), {Color::white(), srgb(0x149C92), srgb(0xD3232E), p3(0x259097),
                                           srgb(0xD7008F), srgb(0x45BB3E)})
{
}

// Numbers and keywords share one colour, 0x262C6A.
LowKeySourceCodeTheme::LowKeySourceCodeTheme()
    : SourceCodeThemeRecord(Color::white(), {Color::black(), srgb(0x262C6A), srgb(0x702C51), p3(0x476A97),
                                             srgb(0x262C6A), srgb(0x435138)})
{
}

MidnightSourceCodeTheme::MidnightSourceCodeTheme()
    : SourceCodeThemeRecord(Color::black(), {Color::white(), srgb(0x786DFF), srgb(0xFF2C38), p3(0x00A0FF),
                                             srgb(0xD31895), srgb(0x41CC45)})
{
}

// The identifier has the same digits as in LowKey, 0x476A97, but in sRGB instead of Display P3, so
// the two are not the same colour.
SunsetSourceCodeTheme::SunsetSourceCodeTheme()
    : SourceCodeThemeRecord(p3(0xFFFCE5), {Color::black(), srgb(0x294277), srgb(0xDF0700), srgb(0x476A97),
                                           srgb(0x294277), p3(0xC3741C)})
{
}

// The background equals Dusk's, digits and colour space alike; only the token colours differ.
WWDC16SourceCodeTheme::WWDC16SourceCodeTheme()
    : SourceCodeThemeRecord(p3(0x1F2029), {Color::white(), srgb(0x746DB0), srgb(0xD1242E), srgb(0x139D92),
                                           srgb(0x83BD5B), p3(0x51727C)})
{
}

CoolGlowSourceCodeTheme::CoolGlowSourceCodeTheme()
    : SourceCodeThemeRecord(p3(0x06071D), {Color::white(), srgb(0xF8FBB1), srgb(0x92FFA3), srgb(0x60A4F1),
                                           srgb(0x2BF1DC), p3(0xAEAEAE)})
{
}

SolarizedLightSourceCodeTheme::SolarizedLightSourceCodeTheme()
    : SourceCodeThemeRecord(p3(0xFCF4DC), {srgb(0x586E75), srgb(0xDC322F), srgb(0xCB4B16), srgb(0x268BD2),
                                           srgb(0xD33682), srgb(0x93A1A1)})
{
}

// Mirrors the light variant: plain and comment swap their colours, 0x586E75 and 0x93A1A1, while
// number, string, identifier and keyword stay the same.
SolarizedDarkSourceCodeTheme::SolarizedDarkSourceCodeTheme()
    : SourceCodeThemeRecord(p3(0x002B36), {srgb(0x93A1A1), srgb(0xDC322F), srgb(0xCB4B16), srgb(0x268BD2),
                                           srgb(0xD33682), srgb(0x586E75)})
{
}

// Light themes use the default keyboard and bars; dark ones the dark keyboard and black bars.

XcodeTheme::XcodeTheme() : ThemeRecord(Appearance::Default, BarStyle::Default) {}
// The choice here is not derived from the background, so a theme whose background changes between
// light and dark needs this line changed too.
XcodeDarkTheme::XcodeDarkTheme() : ThemeRecord(Appearance::Dark, BarStyle::Black) {}
BasicTheme::BasicTheme() : ThemeRecord(Appearance::Default, BarStyle::Default) {}
DuskTheme::DuskTheme() : ThemeRecord(Appearance::Dark, BarStyle::Black) {}
LowKeyTheme::LowKeyTheme() : ThemeRecord(Appearance::Default, BarStyle::Default) {}
MidnightTheme::MidnightTheme() : ThemeRecord(Appearance::Dark, BarStyle::Black) {}
SunsetTheme::SunsetTheme() : ThemeRecord(Appearance::Default, BarStyle::Default) {}
WWDC16Theme::WWDC16Theme() : ThemeRecord(Appearance::Dark, BarStyle::Black) {}
CoolGlowTheme::CoolGlowTheme() : ThemeRecord(Appearance::Dark, BarStyle::Black) {}
SolarizedLightTheme::SolarizedLightTheme() : ThemeRecord(Appearance::Default, BarStyle::Default) {}
// Goes with the dark background 0x002B36, where the light variant above keeps the defaults.
SolarizedDarkTheme::SolarizedDarkTheme() : ThemeRecord(Appearance::Dark, BarStyle::Black) {}
