/*
 * Checks the exact stored type of settings values before using them, so nothing is converted: a
 * number is not a string here. The list is tested as a whole, and one element that is not a
 * dictionary rejects it.
 */
#include "tools/RecordList.h"

#include "pavisk/Collections.h"
#include "pavisk/Const.h"
#include "pavisk/Defaults.h"

namespace RecordList {

bool isRecordList(const QVariant &value) {
    if (value.userType() != QMetaType::QVariantList)
        return false;
    const QVariantList list = value.toList();
    // An empty list passes, so read gives an empty list for it and nullopt only for a missing or
    // mistyped value.
    for (const QVariant &element : list)
        if (element.userType() != QMetaType::QVariantMap)
            return false;
    return true;
}

std::optional<QVariantList> read(const QString &key) {
    const QVariant stored = Defaults().objectForKey(key);
    if (!isRecordList(stored))
        return std::nullopt;
    return stored.toList();
}

QVariantList sorted(QVariantList list) {
    return Collections::sortDictionaries(std::move(list), Const::Key::name);
}

QString string(const QVariantMap &record, const QString &key) {
    return hasString(record, key) ? record.value(key).toString() : QString();
}

bool hasString(const QVariantMap &record, const QString &key) {
    return record.value(key).userType() == QMetaType::QString;
}

bool flag(const QVariantMap &record, const QString &key) {
    const QVariant value = record.value(key);
    return value.userType() == QMetaType::Bool && value.toBool();
}

} // namespace RecordList
