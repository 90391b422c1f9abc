/*
 * Keeps finished layouts by key and stamps each with a rising counter whenever it is found or
 * inserted, so the smallest stamp marks the one to drop. The pointers handed out are borrowed and
 * last only while the cache keeps the layout.
 */
#include "Extensions/ConsoleLayoutCache.h"
#include <algorithm>

size_t qHash(const ConsoleLayoutCache::Key& key, size_t seed)
{
    return qHashMulti(seed, key.block, key.entry, key.window);
}

QTextLayout* ConsoleLayoutCache::find(const Key& key)
{
    const auto kept = m_layouts.find(key);
    if (kept == m_layouts.end())
        return nullptr;
    kept->used = ++m_clock;
    return kept->layout.get();
}

QTextLayout* ConsoleLayoutCache::insert(const Key& key, std::unique_ptr<QTextLayout> layout)
{
    ++m_made;
    if (m_layouts.size() >= m_capacity) {
        // A linear scan, affordable because the capacity bounds the number of layouts.
        const auto oldest = std::min_element(m_layouts.begin(), m_layouts.end(),
                                             [](const Kept& a, const Kept& b) { return a.used < b.used; });
        m_layouts.erase(oldest);
    }
    Kept& kept = m_layouts[key];
    kept.layout = std::move(layout);
    kept.used = ++m_clock;
    return kept.layout.get();
}

void ConsoleLayoutCache::forgetFrom(qsizetype block)
{
    m_layouts.removeIf([block](const auto& item) { return item.key().block >= block; });
}
