#pragma once
#include <QtGlobal>

namespace kit {

// A range of a text in UTF-16 units, as QString counts them: a character outside the basic plane
// counts two.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool contains(qsizetype position) const { return position >= location && position < end(); }
    bool operator==(const TextRange&) const = default;
};

} // namespace kit
