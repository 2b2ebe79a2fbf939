#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The stored form of the snippet and command lists: an array of string-keyed dictionaries under
// one settings key. Every reader goes through here, so a missing or mistyped value reads the
// same everywhere.
namespace RecordList {

// The list stored under `key`, when there is one and it is an array of dictionaries.
std::optional<QVariantList> read(const QString &key);
bool isRecordList(const QVariant &value);
// The list sorted as the editor and the menus show it.
QVariantList sorted(QVariantList list);

// A missing or non-string value reads as "".
QString string(const QVariantMap &record, const QString &key);
// Only a stored string counts.
bool hasString(const QVariantMap &record, const QString &key);
// A missing or non-Boolean value reads as false.
bool flag(const QVariantMap &record, const QString &key);

} // namespace RecordList
