#pragma once
#include <QString>

// A copy of `text` in which only the first occurrence of `target` is replaced by `replacement`.
// The search is case-sensitive over the whole text and treats canonically equivalent forms as equal
// (a precomposed "é" matches "e" followed by a combining acute accent). An empty target is never found.
QString replacingFirstOccurrence(const QString& text, const QString& target, const QString& replacement);

// The same search, replacing every occurrence, left to right; a replacement is not searched again.
QString replacingOccurrences(const QString& text, const QString& target, const QString& replacement);

// A newly allocated, NUL-terminated UTF-8 copy of `text`; the caller releases it with free().
char* cValue(const QString& text);
