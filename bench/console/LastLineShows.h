#pragma once
#include "Extensions/ConsoleTextView.h"

#include <QTextCursor>

// Whether the console ends with "line <lastIndex>" and a line break and its viewport shows that line.
inline bool lastLineShows(ConsoleTextView* text, int lastIndex)
{
    const QString last = QStringLiteral("line %1\n").arg(lastIndex);
    const qsizetype at = text->length() - last.size();
    if (at < 0)
        return false;
    QString tail = text->textIn({at, last.size()}).value_or(QString());
    tail.replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
    if (tail != last)
        return false;
    QTextCursor cursor(text->document());
    cursor.setPosition(int(at));
    const QRect where = text->cursorRect(cursor);
    return where.top() >= 0 && where.bottom() <= text->viewport()->height();
}
