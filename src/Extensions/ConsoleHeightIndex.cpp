/*
 * Keeps block heights beside a tree of partial sums, so that one changed height touches only a few
 * sums. The two vectors always have the same length, and tree positions count from 1 while block
 * indexes count from 0.
 */
#include "Extensions/ConsoleHeightIndex.h"
#include <algorithm>

namespace {

qsizetype lowBit(qsizetype i)
{
    return i & -i;
}

} // namespace

void ConsoleHeightIndex::clear()
{
    m_heights.clear();
    m_tree.clear();
}

// Adds up disjoint stretches from the end backwards: top(6) is the sum kept at 6 (blocks 4 and 5)
// plus the one at 4 (blocks 0 to 3).
qreal ConsoleHeightIndex::top(qsizetype index) const
{
    qreal sum = 0;
    for (qsizetype i = index; i > 0; i -= lowBit(i))
        sum += m_tree[size_t(i - 1)];
    return sum;
}

void ConsoleHeightIndex::append(qreal height)
{
    const qsizetype i = size() + 1;
    m_heights.push_back(height);
    m_tree.push_back(height + top(i - 1) - top(i - lowBit(i)));
}

void ConsoleHeightIndex::set(qsizetype index, qreal height)
{
    const qreal change = height - m_heights[size_t(index)];
    m_heights[size_t(index)] = height;
    if (change == 0)
        return;
    // Visits just the sums that cover the block: for index 4 of 8 blocks, positions 5, 6 and 8.
    for (qsizetype i = index + 1; i <= size(); i += lowBit(i))
        m_tree[size_t(i - 1)] += change;
}

void ConsoleHeightIndex::truncate(qsizetype newSize)
{
    // Each sum covers only heights before its own end, so the sums of the kept blocks stay right.
    if (newSize < size()) {
        m_heights.resize(size_t(newSize));
        m_tree.resize(size_t(newSize));
    }
}

void ConsoleHeightIndex::assign(std::vector<qreal> heights)
{
    m_heights = std::move(heights);
    m_tree = m_heights;
    for (qsizetype i = 1; i <= size(); ++i)
        if (const qsizetype parent = i + lowBit(i); parent <= size())
            m_tree[size_t(parent - 1)] += m_tree[size_t(i - 1)];
}

qsizetype ConsoleHeightIndex::indexAt(qreal y) const
{
    if (m_heights.empty())
        return 0;
    // The number of blocks that end at or above y, found by descending the tree.
    qsizetype count = 0;
    qsizetype step = 1;
    while (step * 2 <= size())
        step *= 2;
    for (; step > 0; step /= 2) {
        // A block ending exactly at y is passed: with heights 10, 20 and 30, y = 30 gives block 2.
        if (count + step <= size() && m_tree[size_t(count + step - 1)] <= y) {
            count += step;
            y -= m_tree[size_t(count - 1)];
        }
    }
    return std::min(count, size() - 1);
}
