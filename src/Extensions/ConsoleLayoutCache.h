#pragma once
#include <QHash>
#include <QTextLayout>
#include <memory>

// The layouts of the console's entries laid out lately, at most `capacity` of them; the one used
// longest ago goes first. A layout is made only for what is painted or hit: the rest of the output is
// measured, never laid out.
class ConsoleLayoutCache {
public:
    struct Key {
        qsizetype block = 0;
        qsizetype entry = 0;
        qsizetype window = 0; // the stretch of rows of a long uniform line; 0 for any other entry
        bool operator==(const Key&) const = default;
    };

    explicit ConsoleLayoutCache(qsizetype capacity = 160) : m_capacity(capacity) {}

    // The layout kept for a key, or none.
    QTextLayout* find(const Key& key);
    QTextLayout* insert(const Key& key, std::unique_ptr<QTextLayout> layout);
    // Forgets the layouts of a block and of every block after it.
    void forgetFrom(qsizetype block);
    void clear() { m_layouts.clear(); }

    // How many layouts have been made since the view was made.
    qsizetype made() const { return m_made; }

private:
    struct Kept {
        std::shared_ptr<QTextLayout> layout;
        quint64 used = 0;
    };
    qsizetype m_capacity;
    QHash<Key, Kept> m_layouts;
    quint64 m_clock = 0;
    qsizetype m_made = 0;
};

size_t qHash(const ConsoleLayoutCache::Key& key, size_t seed = 0);
