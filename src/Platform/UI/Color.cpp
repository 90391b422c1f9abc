/*
 * Builds colours tagged with the space they were given in and converts them to QColor for drawing.
 * The factories store components as passed; nothing is converted until toQColor, which takes
 * Display P3 values to linear light, moves them to the sRGB primaries, then clamps and encodes
 * them again. Colours of the other spaces already hold sRGB values and skip that path.
 */
#include "Platform/UI/Color.h"
#include <algorithm>
#include <cmath>

namespace kit {

Color Color::srgb(double r, double g, double b, double a) { return {Space::SRGB, r, g, b, a}; }
Color Color::displayP3(double r, double g, double b, double a) { return {Space::DisplayP3, r, g, b, a}; }
Color Color::black() { return {Space::SystemBlack, 0, 0, 0, 1}; }
Color Color::white() { return {Space::SystemWhite, 1, 1, 1, 1}; }
Color Color::clear() { return {Space::SystemClear, 0, 0, 0, 0}; }

// For 0x3366CC a shift of 8 leaves 0x66, which is 102, and so gives 0.4.
static double component(unsigned rgb, int shift) { return double((rgb >> shift) & 0xFF) / 255.0; }

Color Color::srgbHex(unsigned rgb) { return srgb(component(rgb, 16), component(rgb, 8), component(rgb, 0)); }
Color Color::displayP3Hex(unsigned rgb)
{
    return displayP3(component(rgb, 16), component(rgb, 8), component(rgb, 0));
}

double Color::red() const { return m_r; }
double Color::green() const { return m_g; }
double Color::blue() const { return m_b; }
double Color::alpha() const { return m_a; }

// Display P3 and sRGB share the transfer curve and the white point; only the primaries differ.
static double toLinear(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
static double fromLinear(double v)
{
    // P3 colours outside sRGB arrive below 0 or above 1: full P3 red gives about 1.22, -0.04 and
    // -0.02, which become 1, 0 and 0.
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

QColor Color::toQColor() const
{
    if (m_space != Space::DisplayP3)
        return QColor::fromRgbF(float(m_r), float(m_g), float(m_b), float(m_a));
    const double r = toLinear(m_r), g = toLinear(m_g), b = toLinear(m_b);
    // The matrix holds for linear values only. Each row sums to about 1, so white and greys stay
    // neutral.
    const double sr = 1.2249401 * r - 0.2249404 * g;
    const double sg = -0.0420569 * r + 1.0420571 * g;
    const double sb = -0.0196376 * r - 0.0786361 * g + 1.0982735 * b;
    return QColor::fromRgbF(float(fromLinear(sr)), float(fromLinear(sg)), float(fromLinear(sb)), float(m_a));
}

} // namespace kit
