/*
 * Declares the themes in pairs: a source-code theme type for the colours and a theme type that
 * names it as a template argument. Every class also passes itself to its base template, so each
 * has a base type of its own, and all are final. The classes add only a default constructor, which
 * supplies the fixed values.
 */
#pragma once
#include "Themes/ColorTableSourceCodeTheme.h"
#include "Themes/ThemeRecord.h"

// The eleven built-in colour themes, each a theme type and its source-code theme type. Their
// values are in BuiltInThemes.cpp; `Themes()` lists them in order.

class XcodeSourceCodeTheme final : public SourceCodeThemeRecord<XcodeSourceCodeTheme> {
public:
    // Takes no arguments, because the whole colour table is written into the constructor's
    // definition.
    XcodeSourceCodeTheme();
};

// The second template argument is the only link between a theme and its colours, as the theme's
// constructor passes just keyboard and bar style. Naming another source-code theme here would
// compile and show that theme's colours.
class XcodeTheme final : public ThemeRecord<XcodeTheme, XcodeSourceCodeTheme> {
public:
    XcodeTheme();
};

class XcodeDarkSourceCodeTheme final : public SourceCodeThemeRecord<XcodeDarkSourceCodeTheme> {
public:
    XcodeDarkSourceCodeTheme();
};

// Dark variants are types of their own, not a mode of the light one, so this theme and XcodeTheme
// are chosen separately.
class XcodeDarkTheme final : public ThemeRecord<XcodeDarkTheme, XcodeDarkSourceCodeTheme> {
public:
    XcodeDarkTheme();
};

class BasicSourceCodeTheme final : public SourceCodeThemeRecord<BasicSourceCodeTheme> {
public:
    BasicSourceCodeTheme();
};

class BasicTheme final : public ThemeRecord<BasicTheme, BasicSourceCodeTheme> {
public:
    BasicTheme();
};

class DuskSourceCodeTheme final : public SourceCodeThemeRecord<DuskSourceCodeTheme> {
public:
    DuskSourceCodeTheme();
};

class DuskTheme final : public ThemeRecord<DuskTheme, DuskSourceCodeTheme> {
public:
    DuskTheme();
};

class LowKeySourceCodeTheme final : public SourceCodeThemeRecord<LowKeySourceCodeTheme> {
public:
    LowKeySourceCodeTheme();
};

class LowKeyTheme final : public ThemeRecord<LowKeyTheme, LowKeySourceCodeTheme> {
public:
    LowKeyTheme();
};

class MidnightSourceCodeTheme final : public SourceCodeThemeRecord<MidnightSourceCodeTheme> {
public:
    MidnightSourceCodeTheme();
};

class MidnightTheme final : public ThemeRecord<MidnightTheme, MidnightSourceCodeTheme> {
public:
    MidnightTheme();
};

class SunsetSourceCodeTheme final : public SourceCodeThemeRecord<SunsetSourceCodeTheme> {
public:
    SunsetSourceCodeTheme();
};

class SunsetTheme final : public ThemeRecord<SunsetTheme, SunsetSourceCodeTheme> {
public:
    SunsetTheme();
};

class WWDC16SourceCodeTheme final : public SourceCodeThemeRecord<WWDC16SourceCodeTheme> {
public:
    WWDC16SourceCodeTheme();
};

class WWDC16Theme final : public ThemeRecord<WWDC16Theme, WWDC16SourceCodeTheme> {
public:
    WWDC16Theme();
};

class CoolGlowSourceCodeTheme final : public SourceCodeThemeRecord<CoolGlowSourceCodeTheme> {
public:
    CoolGlowSourceCodeTheme();
};

class CoolGlowTheme final : public ThemeRecord<CoolGlowTheme, CoolGlowSourceCodeTheme> {
public:
    CoolGlowTheme();
};

class SolarizedLightSourceCodeTheme final : public SourceCodeThemeRecord<SolarizedLightSourceCodeTheme> {
public:
    SolarizedLightSourceCodeTheme();
};

class SolarizedLightTheme final : public ThemeRecord<SolarizedLightTheme, SolarizedLightSourceCodeTheme> {
public:
    SolarizedLightTheme();
};

// Shares no code with the light variant, so a change to a colour they have in common must be made
// in both constructors.
class SolarizedDarkSourceCodeTheme final : public SourceCodeThemeRecord<SolarizedDarkSourceCodeTheme> {
public:
    SolarizedDarkSourceCodeTheme();
};

// A further theme needs such a pair of classes, both constructors and a place in Themes(). The
// settings screens look up the stored theme by its index there, so inserting one before others
// changes which theme a stored index means.
class SolarizedDarkTheme final : public ThemeRecord<SolarizedDarkTheme, SolarizedDarkSourceCodeTheme> {
public:
    SolarizedDarkTheme();
};
