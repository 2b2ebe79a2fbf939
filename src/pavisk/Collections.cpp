/*
 * Sorts dictionaries by one string entry, with a single collator serving every comparison and a
 * stable sort keeping ties in place.
 */
#include "pavisk/Collections.h"

#include "pavisk/TextCollator.h"

#include <QVariantMap>

namespace Collections {

QVariantList sortDictionaries(QVariantList list, const QString &key, const QLocale &locale) {
    const QCollator collator = TextCollator::forLocale(locale);
    const auto name = [&key](const QVariant &entry) -> std::optional<QString> {
        if (entry.userType() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariant value = entry.toMap().value(key);
        if (value.userType() != QMetaType::QString)
            return std::nullopt;
        return value.toString();
    };
    std::stable_sort(list.begin(), list.end(), [&](const QVariant &a, const QVariant &b) {
        const std::optional<QString> left = name(a);
        const std::optional<QString> right = name(b);
        // A string goes before a missing one. With both missing the answer is false either way
        // round, so those entries tie, as a strict ordering requires.
        if (!left || !right)
            return left.has_value() && !right;
        return collator.compare(*left, *right) < 0;
    });
    return list;
}

} // namespace Collections
