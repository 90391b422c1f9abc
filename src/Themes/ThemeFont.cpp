#include "Themes/ThemeFont.h"
#include "Platform/Foundation/UserDefaults.h"
#include <QMetaType>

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

kit::Font ThemeFont()
{
    if (auto font = kit::Font::named(ThemeFontFamily(), double(ThemeFontSize())))
        return *font;
    const double size = double(ThemeFontSize());
    if (auto menlo = kit::Font::named(QStringLiteral("Menlo"), size))
        return *menlo;
    return kit::Font::monospacedSystemFont(size);
}
