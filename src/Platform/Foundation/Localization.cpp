/*
 * Parses the text of a strings file into a table of keys and texts, and answers lookups from the
 * table that fits the system's language. A reader hands out tokens, the parser joins them into
 * pairs, and the localisation object picks a language folder and loads its table. Lookups by the
 * free function go through one shared instance, built from the main bundle on first use, and a key
 * without an entry comes back unchanged. Qt's own catalogues are installed separately, in the
 * language that instance chose.
 */
#include "Platform/Foundation/Localization.h"
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtDebug>
#include "Platform/Foundation/Bundle.h"

namespace kit {

namespace {

// A reader over the text of a strings file that skips blanks and comments between tokens.
class StringsReader {
public:
    explicit StringsReader(const QString& text) : m_text(text) {}

    bool atEnd()
    {
        // Skipping first lets blanks or a comment after the last pair count as the end, not as the
        // start of another key.
        skipBlanksAndComments();
        return m_pos >= m_text.size();
    }
    int line() const { return m_line; }

    // Reads `expected` after blanks; false when something else stands there.
    bool expect(QChar expected)
    {
        skipBlanksAndComments();
        if (m_pos >= m_text.size() || m_text[m_pos] != expected)
            return false;
        // Only a match moves past the character; on a mismatch the reader stays on it, so line()
        // tells where it stands.
        ++m_pos;
        return true;
    }

    // Reads one quoted text with its escapes; none when no well-formed quoted text stands here.
    std::optional<QString> quoted()
    {
        if (!expect(u'"'))
            return std::nullopt;
        QString out;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos++];
            if (c == u'"')
                return out;
            // A quoted text may span lines, and counting them here keeps line() right for later
            // errors.
            if (c == u'\n')
                ++m_line;
            if (c != u'\\') {
                out += c;
                continue;
            }
            // A backslash as the very last character has nothing to escape, so the text is
            // malformed.
            if (m_pos >= m_text.size())
                return std::nullopt;
            const QChar e = m_text[m_pos++];
            switch (e.unicode()) {
            case 'n': out += u'\n'; break;
            case 'r': out += u'\r'; break;
            case 't': out += u'\t'; break;
            case 'U':
            case 'u': {
                bool ok = false;
                // For \U4e2d the code is 0x4E2D, one UTF-16 unit; a character beyond 0xFFFF takes
                // two such escapes, a surrogate pair. Near the end of the text mid() returns fewer
                // than four characters, which may still convert, so the length is checked as well.
                const uint code = m_text.mid(m_pos, 4).toUInt(&ok, 16);
                if (!ok || m_pos + 4 > m_text.size())
                    return std::nullopt;
                out += QChar(char16_t(code));
                m_pos += 4;
                break;
            }
            default: out += e; break; // \" \\ \' and any other escaped character stand for themselves
            }
        }
        return std::nullopt; // unterminated
    }

private:
    // Leaves the reader on the first character of a token or at the end. The byte order mark is
    // tested by itself because isSpace() does not cover it.
    void skipBlanksAndComments()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c == u'\n') {
                ++m_line;
                ++m_pos;
            } else if (c.isSpace() || c == QChar(0xFEFF)) {
                ++m_pos;
            } else if (m_text.mid(m_pos, 2) == u"/*") {
                const qsizetype end = m_text.indexOf(u"*/", m_pos + 2);
                const qsizetype stop = end < 0 ? m_text.size() : end + 2;
                m_line += int(m_text.mid(m_pos, stop - m_pos).count(u'\n'));
                m_pos = stop;
            } else if (m_text.mid(m_pos, 2) == u"//") {
                const qsizetype end = m_text.indexOf(u'\n', m_pos);
                // Stops on the line break, not behind it, so that the next round counts the line.
                m_pos = end < 0 ? m_text.size() : end;
            } else {
                return;
            }
        }
    }

    // A reference, not a copy: the text must outlive the reader.
    const QString& m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
};

} // namespace

StringsTable StringsTable::parse(const QString& text, QString* error)
{
    StringsTable table;
    StringsReader reader(text);
    auto fail = [&](const char* what) {
        if (error)
            *error = QStringLiteral("line %1: expected %2").arg(reader.line()).arg(QLatin1String(what));
        return table;
    };
    while (!reader.atEnd()) {
        const std::optional<QString> key = reader.quoted();
        if (!key)
            return fail("a quoted key");
        if (!reader.expect(u'='))
            return fail("'='");
        const std::optional<QString> value = reader.quoted();
        if (!value)
            return fail("a quoted value");
        if (!reader.expect(u';'))
            return fail("';'");
        // When a key occurs twice, the later value replaces the earlier one.
        table.m_values.insert(*key, *value);
    }
    // An empty text is the sign of success that load() tests for.
    if (error)
        error->clear();
    return table;
}

StringsTable StringsTable::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString error;
    StringsTable table = parse(QString::fromUtf8(file.readAll()), &error);
    if (!error.isEmpty())
        qWarning().noquote() << "localisation table" << path << error;
    return table;
}

std::optional<QString> StringsTable::value(const QString& key) const
{
    // Looking for the entry itself tells a key with an empty text from a missing key.
    const auto found = m_values.constFind(key);
    if (found == m_values.cend())
        return std::nullopt;
    return *found;
}

// The table's path uses m_language, so that member must stay declared before m_table: members are
// initialised in the order of their declaration.
Localization::Localization(const QString& bundlePath, const QLocale& locale)
    : m_language(languageFor(locale)),
      m_table(StringsTable::load(bundlePath + "/" + m_language + ".lproj/Localizable.strings"))
{
}

const Localization& Localization::main()
{
    // The language is settled at the first call; a later change of the system's locale has no
    // effect on this object.
    static const Localization localization(Bundle::main().resourcePath(), QLocale::system());
    return localization;
}

QString Localization::languageFor(const QLocale& locale)
{
    // The first language the user asked for, as the desktop tells it (LANGUAGE, then the locale).
    const QStringList languages = locale.uiLanguages();
    // With "zh-Hant-TW" first in the list the result is "zh-Hans"; with "de-DE" first it is "en",
    // even when a Chinese entry follows.
    const QString first = languages.isEmpty() ? locale.name() : languages.first();
    return first.startsWith(u"zh", Qt::CaseInsensitive) ? QStringLiteral("zh-Hans") : QStringLiteral("en");
}

QString Localization::string(const QString& key) const
{
    return m_table.value(key).value_or(key);
}

QString localizedString(const QString& key, const QString& /*comment*/)
{
    return Localization::main().string(key);
}

void installQtTranslations()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    // Set only once an application object exists, so a call that came too early can be repeated.
    // Catalogues that fail to load are not tried again.
    installed = true;
    const QLocale language(Localization::main().language());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt" gathers Qt's base module with the others that have texts; the web engine has its own.
    for (const QString& catalog : {QStringLiteral("qt"), QStringLiteral("qtwebengine")}) {
        // The application object is the parent and deletes the translator, since installing one
        // does not pass on its ownership.
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(language, catalog, QStringLiteral("_"), folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace kit
