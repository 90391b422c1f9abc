#pragma once
#include "Extensions/ConsoleTextView.h"

#include <QTextCursor>

// Whether the console ends with "line <lastIndex>" and a line break and its viewport shows that line.
inline bool lastLineShows(ConsoleTextView* text, int lastIndex)
{
    const QString last = QStringLiteral("line %1\n").arg(lastIndex);
    const qsizetype at = text->length() - last.size();
    if (at < 0 || text->isShowingOutput() || !text->text().endsWith(last))
        return false;
    QTextCursor cursor(text->document());
    cursor.setPosition(int(at));
    const QRect where = text->cursorRect(cursor);
    return where.top() >= 0 && where.bottom() <= text->viewport()->height();
}
