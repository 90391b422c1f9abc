#include "Extensions/StringExtensions.h"

#include <QChar>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

char32_t codePointAt(QStringView text, qsizetype index, qsizetype* width = nullptr)
{
    const QChar c = text[index];
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        if (width)
            *width = 2;
        return QChar::surrogateToUcs4(c, text[index + 1]);
    }
    if (width)
        *width = 1;
    return c.unicode();
}

// The end of the segment that starts at `index`: a character and the combining marks after it.
// Canonical decomposition never reaches across segments, so texts can be compared segment by segment.
qsizetype segmentEnd(QStringView text, qsizetype index)
{
    qsizetype width = 1;
    codePointAt(text, index, &width);
    qsizetype end = index + width;
    while (end < text.size()) {
        const char32_t next = codePointAt(text, end, &width);
        if (QChar::combiningClass(next) == 0)
            break;
        end += width;
    }
    return end;
}

// The first UTF-16 unit of a segment's canonical decomposition: that of its first character, since the
// marks after it stay behind it. Each thread remembers the answers, as texts repeat their letters.
QChar firstDecomposedUnit(QStringView segment)
{
    const char32_t first = codePointAt(segment, 0);
    if (first < 0x80 || QChar::decompositionTag(first) != QChar::Canonical)
        return segment[0];
    thread_local std::unordered_map<char32_t, QChar> known;
    const auto found = known.find(first);
    if (found != known.end())
        return found->second;
    const QString decomposed = QString::fromUcs4(&first, 1).normalized(QString::NormalizationForm_D);
    return known.emplace(first, decomposed.at(0)).first->second;
}

// Where a canonically equivalent occurrence of `needle` (itself decomposed) that starts at the segment
// `at` ends in `text`, or -1 when there is none there.
qsizetype matchEnd(QStringView text, qsizetype at, QStringView needle)
{
    qsizetype matched = 0;
    qsizetype index = at;
    while (matched < needle.size()) {
        if (index >= text.size())
            return -1;
        const qsizetype end = segmentEnd(text, index);
        const QStringView segment = text.mid(index, end - index);
        if (segment.size() == 1 && segment[0].unicode() < 0x80) {
            if (needle[matched] != segment[0])
                return -1;
            ++matched;
        } else {
            const QString decomposed = segment.toString().normalized(QString::NormalizationForm_D);
            if (needle.size() - matched < decomposed.size() || needle.mid(matched, decomposed.size()) != decomposed)
                return -1;
            matched += decomposed.size();
        }
        index = end;
    }
    return index;
}

// Whether some character's canonical decomposition begins with this ASCII unit ("e" for "é", "<" for
// "≮", ";" for the Greek question mark). An occurrence of a target that begins with any other ASCII unit
// begins with that very unit. Written out, as working it out from the Unicode tables takes milliseconds
// at the first call; a test checks it against them.
bool beginsSomeDecomposition(QChar unit)
{
    static constexpr std::string_view starts = ";<=>ABCDEFGHIJKLMNOPRSTUVWXYZ`abcdefghijklmnoprstuvwxyz";
    return unit.unicode() < 0x80 && starts.find(char(unit.unicode())) != std::string_view::npos;
}

// Replaces the first occurrence (or every one) of `target`, canonically equivalent forms counting as
// equal. Linear in the text for the usual targets; no occurrence is searched within a replacement.
QString replacing(const QString& text, const QString& target, const QString& replacement, bool everyOccurrence)
{
    if (target.isEmpty())
        return text;
    const bool asciiTarget = isAscii(target);
    const QString needle = asciiTarget ? target : target.normalized(QString::NormalizationForm_D);
    const QChar first = needle.at(0);
    // Where the target begins with a unit that only stands for itself (a path's "/"), an occurrence
    // can only begin where the text holds that unit: a text without it is returned at once, and in
    // others only those places are looked at.
    const bool onlyItself = first.unicode() < 0x80 && !beginsSomeDecomposition(first);
    if (onlyItself && !text.contains(first))
        return text;
    const bool asciiText = isAscii(text);
    if (asciiText && asciiTarget) {
        if (everyOccurrence)
            return QString(text).replace(target, replacement);
        const qsizetype at = text.indexOf(target);
        if (at < 0)
            return text;
        return QString(text).replace(at, target.size(), replacement);
    }
    // An ASCII text is its own decomposition: it holds no occurrence of a target that is not ASCII.
    if (!isAscii(needle) && asciiText)
        return text;
    QString result;
    qsizetype copiedUpTo = 0;
    bool found = false;
    for (qsizetype index = 0; index < text.size();) {
        if (onlyItself && (index = text.indexOf(first, index)) < 0)
            break;
        const QChar unit = text.at(index);
        const qsizetype end = segmentEnd(text, index);
        const bool candidate = unit.unicode() < 0x80 ? unit == first
                                                     : firstDecomposedUnit(QStringView(text).mid(index, end - index)) == first;
        const qsizetype matchedUpTo = candidate ? matchEnd(text, index, needle) : -1;
        if (matchedUpTo < 0) {
            index = end;
            continue;
        }
        found = true;
        result += QStringView(text).mid(copiedUpTo, index - copiedUpTo);
        result += replacement;
        copiedUpTo = matchedUpTo;
        index = matchedUpTo;
        if (!everyOccurrence)
            break;
    }
    if (!found)
        return text;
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
