#pragma once
#include <QHash>
#include <QLocale>
#include <QString>
#include <optional>

namespace kit {

// One localisation table: the pairs of a "Localizable.strings" file, written as
//   /* comment */  "key" = "value";   // comment
// with the escapes \" \\ \n \r \t and \Uhhhh (four hex digits, UTF-16) inside the quotes.
class StringsTable {
public:
    StringsTable() = default;
    // The pairs of `text`. On a syntax error the pairs before it are kept and `error` (when given)
    // tells the line and what was expected.
    static StringsTable parse(const QString& text, QString* error = nullptr);
    // The table in the UTF-8 file at `path`; empty when the file cannot be read. Syntax errors are
    // written to the debug log.
    static StringsTable load(const QString& path);

    std::optional<QString> value(const QString& key) const;
    qsizetype size() const { return m_values.size(); }

private:
    QHash<QString, QString> m_values;
};

// The bundle's localisation for one locale: the table <bundle>/<language>.lproj/Localizable.strings,
// where the language is "zh-Hans" for any Chinese locale and "en" for every other one.
class Localization {
public:
    Localization(const QString& bundlePath, const QLocale& locale);

    // The localisation of the main bundle for the system's language; made once, safe from any thread.
    static const Localization& main();
    static QString languageFor(const QLocale& locale);

    QString language() const { return m_language; }
    // The table's text for `key`, or the key itself when the table lacks it.
    QString string(const QString& key) const;

private:
    QString m_language;
    StringsTable m_table;
};

// The text for `key` in the main bundle's table for the system's language; the key itself when the
// table lacks it. `comment` is the translators' note (the text in the source language); it is not
// shown.
QString localizedString(const QString& key, const QString& comment = {});

// Loads Qt's own translations (its menus, dialogs and buttons) for the language of the main bundle's
// table, so that they speak the app's language. Once the application object exists; once is enough.
void installQtTranslations();

} // namespace kit
