#pragma once
#include <QString>
#include <ostream>

// Readable QString values in GoogleTest's failure messages, line breaks and carriage returns spelled out.
inline void PrintTo(const QString& text, std::ostream* out)
{
    QString shown = text;
    shown.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    *out << '"' << shown.toStdString() << '"';
}
