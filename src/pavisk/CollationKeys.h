#pragma once

#include <QCollator>
#include <QStringView>
#include <QVector>
#include <utility>
#include <vector>

// Sort keys of many strings under a collator's settings: two keys compare as the collator
// compares their strings, so a sort collates each string once instead of twice per comparison.
// Long lists are keyed and ordered on several threads, each writing one buffer of keys of its own
// (a buffer per key would be an allocation per string).
class CollationKeys {
public:
    CollationKeys(const QVector<QStringView> &strings, const QCollator &collator);

    // The indices of the strings in the collator's order, descending with `reverse`; equal strings
    // keep their order.
    std::vector<qsizetype> stableOrder(bool reverse) const;

private:
    struct Key {
        const unsigned char *bytes;
        std::size_t length;
    };
    // Sixteen bytes of a key as two numbers, which order as the keys do where they differ there.
    static constexpr std::size_t partLength = 16;
    struct Entry {
        std::pair<quint64, quint64> part;
        qsizetype index;
    };
    // Eight bytes of the key from `offset` as a number (zeros behind its end).
    quint64 part(qsizetype i, std::size_t offset) const noexcept;
    // Sorts entries whose keys agree before `offset` by the part there; sortRuns then sorts each
    // run that agrees on that too by the next part, and so on: comparisons stay within the
    // entries, never reading keys across the buffers.
    void sortPart(Entry *begin, Entry *end, std::size_t offset, bool reverse) const;
    void sortRuns(Entry *begin, Entry *end, std::size_t offset, bool reverse) const;

    std::vector<std::vector<unsigned char>> m_buffers;
    std::vector<Key> m_keys;
};
