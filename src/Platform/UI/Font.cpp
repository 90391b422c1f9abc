/*
 * Resolves a requested font name to an installed family and style, and turns the result into a
 * QFont. A lookup tries the name as a family, then a fixed substitute, then the PostScript-style
 * form, and gives nothing when all three fail. The font database is asked anew on each lookup, so
 * fonts that registerBundleFonts adds can be found from then on, but not before.
 */
#include "Platform/UI/Font.h"
#include "Platform/Foundation/Bundle.h"
#include <QDirIterator>
#include <QFontDatabase>
#include <QHash>
#include <QSet>
#include <QStringList>

namespace kit {

namespace {

// The spelling the font database uses; an empty style leaves the choice of face to the family.
struct Face {
    QString family;
    QString style;
};

QString withoutSpaces(QString text)
{
    return text.remove(u' ');
}

// A family as fontconfig names it: the list gives a family that two foundries make as "Name [foundry]".
QString familyName(const QString& listed)
{
    const qsizetype bracket = listed.indexOf(QStringLiteral(" ["));
    return bracket < 0 ? listed : listed.left(bracket);
}

// Ignores case but returns the database's spelling, without the foundry: "ubuntu mono" gives
// "Ubuntu Mono".
std::optional<QString> installedFamily(const QStringList& families, const QString& name)
{
    for (const QString& listed : families)
        if (familyName(listed).compare(name, Qt::CaseInsensitive) == 0)
            return familyName(listed);
    return std::nullopt;
}

// "FamilyWithoutSpaces[-Style]": the family whose name without spaces matches, in the style named
// (compared without spaces too), or else a family named after both (as "Fira Mono Medium" for
// "FiraMono-Medium"); no style names the family's regular face.
std::optional<Face> postScriptFace(const QStringList& families, const QString& name)
{
    // The last dash splits the name: "FiraMono-Medium" gives the base "FiraMono" and the style
    // "Medium".
    const qsizetype dash = name.lastIndexOf(u'-');
    const QString base = dash < 0 ? name : name.left(dash);
    const QString style = dash < 0 ? QString() : name.mid(dash + 1);
    const auto named = [&](const QString& wanted) -> std::optional<QString> {
        for (const QString& listed : families)
            if (withoutSpaces(familyName(listed)).compare(wanted, Qt::CaseInsensitive) == 0)
                return familyName(listed);
        return std::nullopt;
    };
    if (std::optional<QString> family = named(base)) {
        if (style.isEmpty())
            return Face{*family, {}};
        // The database's own spelling of the style is kept, since setStyleName needs that one:
        // "SemiBold" may be listed as "Semi Bold". If no style matches, the search goes on with
        // the joined name below.
        for (const QString& candidate : QFontDatabase::styles(*family))
            if (withoutSpaces(candidate).compare(style, Qt::CaseInsensitive) == 0)
                return Face{*family, candidate};
    }
    // Looks for "FiraMonoMedium", which matches a family listed as "Fira Mono Medium"; the style
    // is then part of the family, so none is set.
    if (std::optional<QString> family = named(base + style); family && !style.isEmpty())
        return Face{*family, {}};
    return std::nullopt;
}

std::optional<Face> installedFace(const QString& name)
{
    static const QHash<QString, QString> relatives{{"Menlo", "DejaVu Sans Mono"}, {"Courier", "Nimbus Mono PS"}};
    if (name.isEmpty())
        return std::nullopt;
    const QStringList families = QFontDatabase::families();
    // The real family comes before its substitute, so an installed Menlo is used as it is.
    if (std::optional<QString> family = installedFamily(families, name))
        return Face{*family, {}};
    // This lookup is case-sensitive, unlike the family comparison. If the substitute is not
    // installed either, the original name still gets the PostScript-style try.
    if (const QString relative = relatives.value(name); !relative.isEmpty())
        if (std::optional<QString> family = installedFamily(families, relative))
            return Face{*family, {}};
    return postScriptFace(families, name);
}

} // namespace

std::optional<Font> Font::named(const QString& name, double pointSize)
{
    std::optional<Face> face = installedFace(name);
    if (!face)
        return std::nullopt;
    // The requested name is stored beside the resolved family, so equality also depends on how the
    // font was asked for.
    return Font(name, face->family, face->style, pointSize);
}

Font Font::monospacedSystemFont(double pointSize)
{
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return Font(fixed.family(), fixed.family(), {}, pointSize);
}

int Font::registerBundleFonts()
{
    // Each file once, however often this is called.
    static QSet<QString> registered;
    int taken = 0;
    QDirIterator files(Bundle::main().resourcePath() + QStringLiteral("/fonts"),
                       {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.woff"), QStringLiteral("*.woff2")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // A negative id means Qt could not load the file. Such a file is neither counted nor
        // remembered, so the next call tries it again.
        if (registered.contains(path) || QFontDatabase::addApplicationFont(path) < 0)
            continue;
        registered.insert(path);
        ++taken;
    }
    // Counts only this call's additions: a second call with no new files returns 0.
    return taken;
}

QFont Font::toQFont() const
{
    QFont font(m_family);
    if (!m_style.isEmpty())
        font.setStyleName(m_style);
    font.setPointSizeF(m_pointSize);
    // If the family cannot be matched, the hint steers Qt towards another fixed-width font.
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace kit
