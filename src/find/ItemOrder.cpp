#include "find/ItemOrder.h"

#include "pavisk/TextCollator.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>

std::vector<qsizetype> ItemOrder::sortedIndexes(const QStringList &names) {
    const QCollator collator = TextCollator::forLocale(QLocale());
    // One key per name: comparing keys is far cheaper than collating the names again and again.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(names.size()));
    for (const QString &name : names)
        keys.push_back(collator.sortKey(name));
    std::vector<qsizetype> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    });
    return order;
}
