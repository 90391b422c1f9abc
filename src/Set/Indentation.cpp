#include "Set/Indentation.h"
#include "Platform/Foundation/UserDefaults.h"
#include <QMetaType>

QString storedIndentation()
{
    const QVariant value = kit::UserDefaults::standard().value(QStringLiteral("indentation"));
    return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("  ");
}

int indentationChoice(const QString& indentation)
{
    if (indentation == QStringLiteral("\t"))
        return 0;
    const QByteArray bytes = indentation.toUtf8();
    const qsizetype nul = bytes.indexOf('\0');
    return int(nul < 0 ? bytes.size() : nul);
}
