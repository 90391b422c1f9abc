#pragma once
#include <QFont>
#include <QString>
#include <optional>

namespace kit {

// A font by name and point size, as the Parts ask for one. Names are looked up among the installed
// families; "Menlo" maps to DejaVu Sans Mono, its close relative on Linux.
class Font {
public:
    // The font of that name, or none when no such font is installed.
    static std::optional<Font> named(const QString& name, double pointSize);
    static Font monospacedSystemFont(double pointSize);

    QString name() const { return m_name; }
    double pointSize() const { return m_pointSize; }
    QFont toQFont() const;

    bool operator==(const Font&) const = default;

private:
    Font(QString name, QString family, double pointSize)
        : m_name(std::move(name)), m_family(std::move(family)), m_pointSize(pointSize) {}
    QString m_name;    // the name it was asked by
    QString m_family;  // the installed family that draws it
    double m_pointSize = 12;
};

} // namespace kit
