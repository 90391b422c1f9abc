/*
 * Keeps the choice of theme as a position in Themes() and hands out the bars' fixed greys.
 * setTheme finds the position by type and stores it; Theme() reads it back and clones the entry,
 * so callers own their copy and the shared list stays untouched. Reordering Themes() would change
 * what a stored number means.
 */
#include "Util/ThemeUtil.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Themes/Themes.h"
#include <typeinfo>

static const QString themeKey = QStringLiteral("theme");

std::unique_ptr<Theme> ThemeUtil::Theme()
{
    const auto& themes = Themes();
    const qint64 index = kit::UserDefaults::standard().integerForKey(themeKey);
    // Checked because the stored number may not fit the list; the first entry then serves.
    if (index < 0 || index >= qint64(themes.size()))
        return themes.front().value->clone();
    return themes[size_t(index)].value->clone();
}

void ThemeUtil::setTheme(const ::Theme& theme)
{
    // The index follows the theme's type alone, never its name or colours.
    const auto& themes = Themes();
    qint64 index = 0;
    for (size_t i = 0; i < themes.size(); ++i) {
        // typeid compares the dynamic types behind the two base references.
        if (typeid(theme) == typeid(*themes[i].value)) {
            index = qint64(i);
            break;
        }
    }
    auto& defaults = kit::UserDefaults::standard();
    defaults.setInteger(index, themeKey);
    defaults.synchronize();
}

static kit::Color grey(unsigned level, double alpha = 1.0)
{
    // Level 210 becomes 210 / 255, about 0.82, in all three channels.
    const double value = double(level) / 255.0;
    return kit::Color::srgb(value, value, value, alpha);
}

const kit::Color& ThemeUtil::keyColor1()
{
    static const kit::Color color = grey(210);
    return color;
}

const kit::Color& ThemeUtil::keyColor2()
{
    static const kit::Color color = grey(26);
    return color;
}

const kit::Color& ThemeUtil::compColor1()
{
    static const kit::Color color = grey(250);
    return color;
}

const kit::Color& ThemeUtil::compColor2()
{
    static const kit::Color color = grey(5, 0.4);
    return color;
}
