#pragma once
#include <QHashFunctions>
#include <compare>

namespace kit {

// A row of a table: its section and its row within the section.
struct IndexPath {
    int section = 0;
    int row = 0;

    auto operator<=>(const IndexPath&) const = default;
};

inline size_t qHash(const IndexPath& path, size_t seed = 0)
{
    return qHashMulti(seed, path.section, path.row);
}

} // namespace kit
