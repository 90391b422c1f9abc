#pragma once
#include "Themes/Theme.h"
#include <QString>
#include <memory>
#include <vector>

// One entry of the theme list: the name shown to the user and the theme.
struct NamedTheme {
    QString name;
    std::unique_ptr<const Theme> value;
};

// The eleven built-in themes in their fixed order; an entry's position is the number stored under
// the user default "theme". Made once, on first use (from any thread), and never changed; take a
// copy with `value->clone()`.
const std::vector<NamedTheme>& Themes();
