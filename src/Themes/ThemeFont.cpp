/*
 * Turns stored user defaults into a font that can be drawn. Reading and limiting are separate
 * steps: the size functions return the stored number as it is, and ThemeFont() passes it through
 * drawnFontSize() before asking for a font.
 */
#include "Themes/ThemeFont.h"
#include "Platform/Foundation/UserDefaults.h"
#include <QMetaType>
#include <algorithm>

static constexpr qint64 defaultFontSize = 12;

static qint64 storedIntegerOr(const QString& key, qint64 fallback)
{
    const QVariant value = kit::UserDefaults::standard().value(key);
    return value.typeId() == QMetaType::LongLong ? value.toLongLong() : fallback;
}

QString ThemeFontFamily()
{
    const QVariant value = kit::UserDefaults::standard().value(QStringLiteral("fontName"));
    return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("Menlo");
}

qint64 ThemeFontSize() { return storedIntegerOr(QStringLiteral("fontSize"), defaultFontSize); }

qint64 ThemeFontSize2() { return storedIntegerOr(QStringLiteral("fontSize2"), defaultFontSize); }

double drawnFontSize(qint64 storedSize)
{
    // A stored 4 is drawn at 8 and a stored 40 at 32, while 12 passes unchanged.
    return double(std::clamp<qint64>(storedSize, 8, 32));
}

kit::Font ThemeFont()
{
    if (auto font = kit::Font::named(ThemeFontFamily(), drawnFontSize(ThemeFontSize())))
        return *font;
    const double size = drawnFontSize(ThemeFontSize());
    if (auto menlo = kit::Font::named(QStringLiteral("Menlo"), size))
        return *menlo;
    // The last resort needs no lookup by name, so ThemeFont() has a font to return even without
    // Menlo.
    return kit::Font::monospacedSystemFont(size);
}
