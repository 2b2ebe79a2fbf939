#pragma once

#include <QStringList>
#include <vector>

// The order of search items: by name, ascending in the user's locale with numbers compared by
// value (file2 before file10); equal names keep their order.
namespace ItemOrder {
// The indexes of `names` in that order.
std::vector<qsizetype> sortedIndexes(const QStringList &names);
} // namespace ItemOrder
