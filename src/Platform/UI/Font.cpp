#include "Platform/UI/Font.h"
#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace kit {

static QString installedFamily(const QString& name)
{
    static const QHash<QString, QString> relatives{{"Menlo", "DejaVu Sans Mono"}};
    const QStringList families = QFontDatabase::families();
    if (families.contains(name, Qt::CaseInsensitive))
        return name;
    const QString relative = relatives.value(name);
    if (!relative.isEmpty() && families.contains(relative, Qt::CaseInsensitive))
        return relative;
    return {};
}

std::optional<Font> Font::named(const QString& name, double pointSize)
{
    const QString family = installedFamily(name);
    if (family.isEmpty())
        return std::nullopt;
    return Font(name, family, pointSize);
}

Font Font::monospacedSystemFont(double pointSize)
{
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return Font(fixed.family(), fixed.family(), pointSize);
}

QFont Font::toQFont() const
{
    QFont font(m_family);
    font.setPointSizeF(m_pointSize);
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace kit
