#pragma once
#include <QtGlobal>
#include <vector>

// The heights of a sequence of blocks and their running sums (a Fenwick tree): appending, changing one
// height, the top of a block and the block at a given height all take O(log n).
class ConsoleHeightIndex {
public:
    qsizetype size() const { return qsizetype(m_heights.size()); }
    void clear();
    void append(qreal height);
    void set(qsizetype index, qreal height);
    void truncate(qsizetype size);
    // Replaces every height at once, in O(n).
    void assign(std::vector<qreal> heights);

    qreal height(qsizetype index) const { return m_heights[size_t(index)]; }
    // The sum of the heights before `index`.
    qreal top(qsizetype index) const;
    qreal total() const { return top(size()); }
    // The block that spans `y`: the first one for y above the top, the last one for y below the end.
    qsizetype indexAt(qreal y) const;

private:
    std::vector<qreal> m_heights;
    std::vector<qreal> m_tree; // m_tree[i - 1] holds the sum of the lowbit(i) heights ending at i - 1
};
