#pragma once
#include "Extensions/ConsoleTextView.h"

// Whether the console ends with "line <lastIndex>" and a line break and its viewport shows that line.
inline bool lastLineShows(ConsoleTextView* text, int lastIndex)
{
    const QString last = QStringLiteral("line %1\n").arg(lastIndex);
    const qsizetype at = text->length() - last.size();
    if (at < 0 || text->text({at, last.size()}) != last)
        return false;
    const QRectF where = text->characterRect(at);
    return where.top() >= 0 && where.bottom() <= text->viewport()->height();
}
