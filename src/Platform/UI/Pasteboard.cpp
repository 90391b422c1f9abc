/*
 * Reads and writes text on the system clipboard through Qt, keeping no copy of its own, so each
 * read sees what other programs have put there since.
 */
#include "Pasteboard.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kit {

Pasteboard& Pasteboard::general()
{
    static Pasteboard pasteboard;
    return pasteboard;
}

bool Pasteboard::hasStrings() const
{
    // Qt can return null here.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

std::optional<QString> Pasteboard::string() const
{
    if (!hasStrings())
        return std::nullopt;
    return QGuiApplication::clipboard()->text();
}

void Pasteboard::setString(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace kit
