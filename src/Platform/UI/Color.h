#pragma once
#include <QColor>

namespace kit {

// A colour that remembers how it was made: sRGB components, Display P3 components, or one of the
// system colours. Two colours are equal only when they were made the same way from the same values,
// so the same digits in sRGB and in P3 are two colours. It becomes an sRGB QColor only for drawing.
class Color {
public:
    enum class Space { SRGB, DisplayP3, SystemBlack, SystemWhite, SystemClear };

    Color() = default; // the clear colour
    static Color srgb(double red, double green, double blue, double alpha = 1.0);
    static Color displayP3(double red, double green, double blue, double alpha = 1.0);
    static Color srgbHex(unsigned rgb);      // 0xRRGGBB, each component / 255, alpha 1
    static Color displayP3Hex(unsigned rgb);
    static Color black();
    static Color white();
    static Color clear();

    Space space() const { return m_space; }
    // The components as made; the system colours answer with their sRGB values.
    double red() const;
    double green() const;
    double blue() const;
    double alpha() const;

    QColor toQColor() const;

    bool operator==(const Color&) const = default;

private:
    Color(Space space, double r, double g, double b, double a)
        : m_space(space), m_r(r), m_g(g), m_b(b), m_a(a) {}
    Space m_space = Space::SystemClear;
    double m_r = 0, m_g = 0, m_b = 0, m_a = 0;
};

} // namespace kit
