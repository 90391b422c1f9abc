#pragma once
#include "Platform/CodeView/SourceCodeTheme.h"
#include "Platform/UI/BarStyle.h"
#include "Platform/UI/TextView.h"
#include <memory>

// A colour theme: the editor's keyboard, the bar style of the themed container and the colours and
// fonts of the code view. Themes are values: `clone` gives an independent copy, and
// `sourceCodeTheme` hands out a copy of the theme's own source-code theme.
class Theme {
public:
    virtual ~Theme() = default;
    virtual std::unique_ptr<Theme> clone() const = 0;

    virtual kit::TextView::KeyboardAppearance keyboardAppearance() const = 0;
    virtual kit::BarStyle barStyle() const = 0;
    virtual std::unique_ptr<kit::SourceCodeTheme> sourceCodeTheme() const = 0;
};
