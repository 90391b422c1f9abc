#pragma once
#include "Themes/Theme.h"

// A built-in theme: keyboard appearance, bar style and its own source-code theme, all fixed when
// it is made. `Self` is the concrete theme type, so that `clone` copies it as that type.
template <class Self, class SourceTheme>
class ThemeRecord : public Theme {
public:
    std::unique_ptr<Theme> clone() const override
    {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
    kit::TextView::KeyboardAppearance keyboardAppearance() const override { return m_keyboardAppearance; }
    kit::BarStyle barStyle() const override { return m_barStyle; }
    std::unique_ptr<kit::SourceCodeTheme> sourceCodeTheme() const override
    {
        return std::make_unique<SourceTheme>(m_sourceCodeTheme);
    }

protected:
    ThemeRecord(kit::TextView::KeyboardAppearance keyboardAppearance, kit::BarStyle barStyle)
        : m_keyboardAppearance(keyboardAppearance), m_barStyle(barStyle)
    {
    }

private:
    kit::TextView::KeyboardAppearance m_keyboardAppearance;
    kit::BarStyle m_barStyle;
    SourceTheme m_sourceCodeTheme;
};
