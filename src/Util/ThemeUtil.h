#pragma once
#include "Platform/UI/Color.h"
#include "Themes/Theme.h"
#include <memory>

// The current colour theme, kept as an index into Themes() under the user default "theme", and the
// fixed greys of the key bar and the completion bar.
class ThemeUtil {
public:
    ThemeUtil() = delete;

    // A new value of the current theme; an index outside 0 to 10 (or none stored) gives Xcode. Safe
    // from any thread.
    static std::unique_ptr<::Theme> Theme();
    // Stores the index of the theme's type in Themes() (0 for a type outside the list) and writes
    // the user defaults out.
    static void setTheme(const ::Theme& theme);

    // Key bar background with a light keyboard (D2D2D2) and with a dark one (1A1A1A).
    static const kit::Color& keyColor1();
    static const kit::Color& keyColor2();
    // Completion cell background with a light keyboard (FAFAFA) and with a dark one (050505, alpha 0.4).
    static const kit::Color& compColor1();
    static const kit::Color& compColor2();
};
