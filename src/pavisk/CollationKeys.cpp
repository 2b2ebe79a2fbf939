#include "pavisk/CollationKeys.h"

#include "platform/core/ParallelParts.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <unicode/ucol.h>
#include <utility>

namespace {

struct CollatorCloser {
    void operator()(UCollator *collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

// The platform collator QCollator opens for these settings. Its data is linked in, so it fails to
// open only when memory runs out; every key is then empty and a sort keeps the order.
Collator open(const QCollator &settings) {
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name =
        settings.locale().bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
    Collator collator(ucol_open(name.constData(), &status));
    const auto set = [&](UColAttribute attribute, UColAttributeValue value) {
        ucol_setAttribute(collator.get(), attribute, value, &status);
    };
    if (U_SUCCESS(status)) {
        set(UCOL_NORMALIZATION_MODE, UCOL_ON);
        set(UCOL_STRENGTH,
            settings.caseSensitivity() == Qt::CaseSensitive ? UCOL_DEFAULT_STRENGTH : UCOL_SECONDARY);
        set(UCOL_NUMERIC_COLLATION, settings.numericMode() ? UCOL_ON : UCOL_OFF);
        set(UCOL_ALTERNATE_HANDLING, settings.ignorePunctuation() ? UCOL_SHIFTED : UCOL_NON_IGNORABLE);
    }
    return U_SUCCESS(status) ? std::move(collator) : nullptr;
}

// The keys of `strings` one behind the other in `buffer`, each ending at its entry of `ends`.
void writeKeys(const QStringView *strings, std::size_t count, UCollator *collator,
               std::vector<unsigned char> &buffer, std::size_t *ends) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < count; ++i)
        units += std::size_t(strings[i].size());
    // Latin text makes keys of a little more than a byte per unit.
    buffer.resize(units + units / 4 + 64);
    std::size_t used = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // An empty string orders before every other, as the collator has it, so its key is empty
        // (a key of the platform's is never).
        const QStringView string = strings[i];
        while (collator && !string.isEmpty()) {
            const std::size_t available = buffer.size() - used;
            const auto length = std::size_t(ucol_getSortKey(collator, string.utf16(), int(string.size()),
                                                            buffer.data() + used,
                                                            int(std::min<std::size_t>(available, INT_MAX))));
            if (length <= available) {
                used += length;
                break;
            }
            buffer.resize(std::max(2 * buffer.size(), used + length));
        }
        ends[i] = used;
    }
}

// Long lists are shared out among threads, parts of at least this many strings.
constexpr std::size_t stringsPerPart = 50'000;

} // namespace

CollationKeys::CollationKeys(const QVector<QStringView> &strings, const QCollator &settings) {
    const Collator collator = open(settings);
    const auto count = std::size_t(strings.size());
    // Each part has a clone of the collator of its own.
    const std::size_t parts = ParallelParts::partsFor(count, stringsPerPart);
    std::vector<Collator> clones(parts - 1);
    for (Collator &clone : clones) {
        UErrorCode status = U_ZERO_ERROR;
        clone.reset(collator ? ucol_clone(collator.get(), &status) : nullptr);
    }
    m_buffers.resize(parts);
    std::vector<std::size_t> ends(count);
    const auto first = [&](std::size_t part) { return count * part / parts; };
    ParallelParts::run(parts, [&](std::size_t part) {
        writeKeys(strings.constData() + first(part), first(part + 1) - first(part),
                  part == 0 ? collator.get() : clones[part - 1].get(), m_buffers[part],
                  ends.data() + first(part));
    });
    m_keys.reserve(count);
    for (std::size_t part = 0; part < parts; ++part)
        for (std::size_t i = first(part), start = 0; i < first(part + 1); start = ends[i++])
            m_keys.push_back({m_buffers[part].data() + start, ends[i] - start});
}

quint64 CollationKeys::part(qsizetype i, std::size_t offset) const noexcept {
    const Key &key = m_keys[std::size_t(i)];
    quint64 value = 0;
    for (std::size_t byte = offset; byte < offset + 8; ++byte)
        value = value << 8 | (byte < key.length ? key.bytes[byte] : 0);
    return value;
}

void CollationKeys::sortPart(Entry *begin, Entry *end, std::size_t offset, bool reverse) const {
    for (Entry *entry = begin; entry != end; ++entry)
        entry->part = {part(entry->index, offset), part(entry->index, offset + 8)};
    // Ties in these bytes go by index, which keeps equal keys in order without a stable sort's buffer.
    std::sort(begin, end, [reverse](const Entry &a, const Entry &b) {
        if (a.part != b.part)
            return reverse ? b.part < a.part : a.part < b.part;
        return a.index < b.index;
    });
}

// A key holds no zero byte but its last, so keys that agree up to the end of one are equal.
void CollationKeys::sortRuns(Entry *begin, Entry *end, std::size_t offset, bool reverse) const {
    for (Entry *run = begin; run != end;) {
        Entry *runEnd = run + 1;
        while (runEnd != end && runEnd->part == run->part)
            ++runEnd;
        if (runEnd - run > 1 && m_keys[std::size_t(run->index)].length > offset + partLength) {
            sortPart(run, runEnd, offset + partLength, reverse);
            sortRuns(run, runEnd, offset + partLength, reverse);
        }
        run = runEnd;
    }
}

std::vector<qsizetype> CollationKeys::stableOrder(bool reverse) const {
    std::vector<Entry> entries(m_keys.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].index = qsizetype(i);
    Entry *begin = entries.data();
    Entry *end = begin + entries.size();
    sortPart(begin, end, 0, reverse);
    // The runs are independent: each thread takes those starting in its share of the entries.
    const std::size_t parts = ParallelParts::partsFor(entries.size(), stringsPerPart);
    std::vector<Entry *> bounds{begin};
    for (std::size_t part = 1; part < parts; ++part) {
        Entry *bound = std::max(begin + entries.size() * part / parts, bounds.back());
        while (bound != begin && bound != end && bound->part == bound[-1].part)
            ++bound;
        bounds.push_back(bound);
    }
    bounds.push_back(end);
    ParallelParts::run(parts,
                       [&](std::size_t part) { sortRuns(bounds[part], bounds[part + 1], 0, reverse); });
    std::vector<qsizetype> order;
    order.reserve(entries.size());
    for (const Entry &entry : entries)
        order.push_back(entry.index);
    return order;
}
