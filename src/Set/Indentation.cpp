/*
 * Checks the stored indentation on every read and falls back to two spaces without writing
 * anything back.
 */
#include "Set/Indentation.h"
#include "Platform/Foundation/UserDefaults.h"
#include <QMetaType>

namespace {

// A tab, or one to eight spaces: the texts the indentation screen offers.
bool isIndentationChoice(const QString& text)
{
    if (text == QStringLiteral("\t"))
        return true;
    // The space count must equal the length, so "    " passes, while " \t" (one space, length two)
    // and nine spaces fail.
    return !text.isEmpty() && text.size() <= 8 && text.count(u' ') == text.size();
}

} // namespace

QString storedIndentation()
{
    const QVariant value = kit::UserDefaults::standard().value(QStringLiteral("indentation"));
    if (value.typeId() == QMetaType::QString && isIndentationChoice(value.toString()))
        return value.toString();
    return QStringLiteral("  ");
}

int indentationChoice(const QString& indentation)
{
    // Relies on checked input: four spaces give 4, but any other text would also give its length.
    return indentation == QStringLiteral("\t") ? 0 : int(indentation.size());
}
