#pragma once
#include <QString>

// The Python source of each request that a code screen puts into the mailbox. P is the file path and H
// the screen hash in decimal; texts inside a quoted literal are quoted (backslashes doubled, each single
// quote preceded by a backslash; line breaks, carriage returns, other control characters, line and
// paragraph separators and lone surrogates written as escapes), so that the literal stays on one line
// and its value in Python equals the text, whatever characters it holds.
namespace PyRequests {

QString quoted(const QString& text);

QString run(const QString& path, qint64 hash);
QString stop(qint64 hash);
// The command word ("black", "2to3") is passed as the caller gives it.
QString toolCommand(const QString& word, const QString& path, qint64 hash);
QString answer(const QString& text, qint64 hash);
// The code before the caret; its line breaks travel as escapes.
QString completion(const QString& codeBeforeCaret, const QString& path, qint64 hash);

} // namespace PyRequests
