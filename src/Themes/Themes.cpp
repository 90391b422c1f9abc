/*
 * Builds the theme list on the first call to Themes() and hands out a reference to that one list
 * afterwards.
 */
#include "Themes/Themes.h"
#include "Themes/BuiltInThemes.h"

static std::vector<NamedTheme> makeThemes()
{
    std::vector<NamedTheme> themes;
    const auto add = [&themes](const char* name, std::unique_ptr<const Theme> value) {
        themes.push_back(NamedTheme{QString::fromUtf8(name), std::move(value)});
    };
    // The order is part of the stored setting: Xcode is 0 and Dusk is 3. Inserting an entry before
    // Dusk would make a stored 3 select a different theme, so new themes belong at the end.
    add("Xcode", std::make_unique<XcodeTheme>());
    add("Xcode Dark", std::make_unique<XcodeDarkTheme>());
    add("Basic", std::make_unique<BasicTheme>());
    add("Dusk", std::make_unique<DuskTheme>());
    add("LowKey", std::make_unique<LowKeyTheme>());
    add("Midnight", std::make_unique<MidnightTheme>());
    add("Sunset", std::make_unique<SunsetTheme>());
    add("WWDC16", std::make_unique<WWDC16Theme>());
    add("Cool Glow", std::make_unique<CoolGlowTheme>());
    add("Solarized Light", std::make_unique<SolarizedLightTheme>());
    add("Solarized Dark", std::make_unique<SolarizedDarkTheme>());
    return themes;
}

const std::vector<NamedTheme>& Themes()
{
    static const std::vector<NamedTheme> themes = makeThemes();
    return themes;
}
