#pragma once

#include "pavisk/Const.h"

#include <QLocale>
#include <QString>
#include <QVariantList>
#include <algorithm>
#include <optional>

namespace Collections {

// The element at `index`, or none when the index lies outside the list.
template <typename List> std::optional<typename List::value_type> safeAt(const List &list, qint64 index) {
    if (index < 0 || index >= qint64(list.size()))
        return std::nullopt;
    return list[index];
}

// Removes the first element equal to `element`; false when there is none.
template <typename List, typename Element> bool remove(List &list, const Element &element) {
    const auto found = std::find(list.begin(), list.end(), element);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

// `list` (of string-keyed dictionaries) ordered by the string under `key`, with the locale's
// collation and numbers by value; equal names keep their order, and entries without a string
// under the key, or that are no dictionaries, go last. Every sorted record list goes through here,
// so they all agree.
QVariantList sortDictionaries(QVariantList list, const QString &key = Const::Key::name,
                              const QLocale &locale = QLocale());

} // namespace Collections
