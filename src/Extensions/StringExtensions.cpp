#include "Extensions/StringExtensions.h"

#include <QChar>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

bool isAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// The text in canonical decomposition, built segment by segment (a segment is a starter and the
// combining marks after it), with the offsets where each segment begins in both forms.
struct Decomposed {
    QString text;
    std::vector<std::pair<qsizetype, qsizetype>> boundaries; // (offset in text, offset in original)
};

Decomposed decompose(const QString& original)
{
    Decomposed result;
    qsizetype segmentStart = 0;
    auto flush = [&](qsizetype end) {
        if (end == segmentStart)
            return;
        result.boundaries.emplace_back(result.text.size(), segmentStart);
        result.text += original.mid(segmentStart, end - segmentStart).normalized(QString::NormalizationForm_D);
        segmentStart = end;
    };
    for (qsizetype i = 0; i < original.size();) {
        char32_t codePoint = original.at(i).unicode();
        qsizetype width = 1;
        if (original.at(i).isHighSurrogate() && i + 1 < original.size() && original.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(original.at(i), original.at(i + 1));
            width = 2;
        }
        if (QChar::combiningClass(codePoint) == 0)
            flush(i);
        i += width;
    }
    flush(original.size());
    result.boundaries.emplace_back(result.text.size(), original.size());
    return result;
}

std::optional<qsizetype> originalOffset(const Decomposed& decomposed, qsizetype offset)
{
    const auto found = std::lower_bound(decomposed.boundaries.begin(), decomposed.boundaries.end(), offset,
                                        [](const auto& boundary, qsizetype value) { return boundary.first < value; });
    if (found == decomposed.boundaries.end() || found->first != offset)
        return std::nullopt;
    return found->second;
}

} // namespace

namespace {

// Whether a segment starts at `index`: the end of the text, or a character that combines with nothing
// before it.
bool startsSegment(const QString& text, qsizetype index)
{
    if (index >= text.size())
        return true;
    char32_t codePoint = text.at(index).unicode();
    if (text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
        codePoint = QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
    return QChar::combiningClass(codePoint) == 0;
}

// Both texts already in canonical decomposition: an exact match counts unless it ends inside a
// segment (a combining mark follows it).
QString replacingInDecomposed(const QString& text, const QString& needle, const QString& replacement,
                              bool everyOccurrence)
{
    QString result;
    qsizetype copiedUpTo = 0;
    for (qsizetype at = text.indexOf(needle); at >= 0;) {
        if (!startsSegment(text, at + needle.size())) {
            at = text.indexOf(needle, at + 1);
            continue;
        }
        result += QStringView(text).mid(copiedUpTo, at - copiedUpTo);
        result += replacement;
        copiedUpTo = at + needle.size();
        if (!everyOccurrence)
            break;
        at = text.indexOf(needle, copiedUpTo);
    }
    if (copiedUpTo == 0)
        return text; // nothing found
    result += QStringView(text).mid(copiedUpTo);
    return result;
}

// Replaces the first occurrence (or every one) of `target`, canonically equivalent forms counting as equal.
QString replacing(const QString& text, const QString& target, const QString& replacement, bool everyOccurrence)
{
    if (target.isEmpty())
        return text;
    if (isAscii(text) && isAscii(target)) {
        if (everyOccurrence)
            return QString(text).replace(target, replacement);
        const qsizetype at = text.indexOf(target);
        if (at < 0)
            return text;
        return QString(text).replace(at, target.size(), replacement);
    }
    const QString needle = target.normalized(QString::NormalizationForm_D);
    if (needle == target && startsSegment(needle, 0) && text.normalized(QString::NormalizationForm_D) == text)
        return replacingInDecomposed(text, needle, replacement, everyOccurrence);
    const Decomposed haystack = decompose(text);
    QString result;
    qsizetype copiedUpTo = 0; // in the original text
    for (qsizetype at = haystack.text.indexOf(needle); at >= 0;) {
        const auto start = originalOffset(haystack, at);
        const auto end = originalOffset(haystack, at + needle.size());
        if (!start || !end) {
            at = haystack.text.indexOf(needle, at + 1);
            continue;
        }
        result += QStringView(text).mid(copiedUpTo, *start - copiedUpTo);
        result += replacement;
        copiedUpTo = *end;
        if (!everyOccurrence)
            break;
        at = haystack.text.indexOf(needle, at + needle.size());
    }
    if (copiedUpTo == 0)
        return text; // nothing found
    result += QStringView(text).mid(copiedUpTo);
    return result;
}

} // namespace

QString replacingFirstOccurrence(const QString& text, const QString& target, const QString& replacement)
{
    return replacing(text, target, replacement, false);
}

QString replacingOccurrences(const QString& text, const QString& target, const QString& replacement)
{
    return replacing(text, target, replacement, true);
}

char* cValue(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    auto* copy = static_cast<char*>(std::malloc(size_t(utf8.size()) + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, utf8.constData(), size_t(utf8.size()) + 1);
    return copy;
}
