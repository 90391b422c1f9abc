#pragma once
#include <QFont>
#include <QString>
#include <optional>

namespace kit {

// A font by name and point size, as the Parts ask for one. A name is an installed family ("Ubuntu
// Mono") or a PostScript-style name: the family without its spaces, optionally followed by "-" and a
// style ("AnonymousPro", "FiraMono-Medium"). "Menlo" maps to DejaVu Sans Mono and "Courier" to Nimbus
// Mono PS, their close relatives on Linux.
class Font {
public:
    // The font of that name, or none when no such font is installed.
    static std::optional<Font> named(const QString& name, double pointSize);
    static Font monospacedSystemFont(double pointSize);

    // Makes the font files that the bundle carries in its "fonts" folder (and the folders below it)
    // known to the app; Application::main does this at start. Returns how many files were taken.
    static int registerBundleFonts();

    QString name() const { return m_name; }
    // The installed family and style that draw it (an empty style: the family's regular one).
    QString family() const { return m_family; }
    QString styleName() const { return m_style; }
    double pointSize() const { return m_pointSize; }
    QFont toQFont() const;

    bool operator==(const Font&) const = default;

private:
    Font(QString name, QString family, QString style, double pointSize)
        : m_name(std::move(name)), m_family(std::move(family)), m_style(std::move(style)), m_pointSize(pointSize) {}
    QString m_name;    // the name it was asked by
    QString m_family;  // the installed family that draws it
    QString m_style;
    double m_pointSize = 12;
};

} // namespace kit
