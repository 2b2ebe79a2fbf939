/*
 * Converts variants to a small set of canonical types, and those to JSON and back. Values go
 * through normalized() before toJson(), which knows only the canonical types: a plain int handed
 * straight to it would be written as null. toJson() and fromJson() share the "$" escape for keys,
 * so a change to one needs the same change in the other.
 */
#include "platform/core/PropertyList.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace {
const QString dataKey = QStringLiteral("$data");
const QChar escape = u'$';

// Types whose whole range fits in qint64. ULongLong is left out because it needs a range check
// first, and Bool because it stays a Boolean.
bool isInteger(int type) {
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}
bool isFloatingPoint(int type) {
    return type == QMetaType::Double || type == QMetaType::Float;
}
} // namespace

bool PropertyList::isNumber(const QVariant &value) {
    const int type = value.userType();
    return isInteger(type) || type == QMetaType::ULongLong || isFloatingPoint(type);
}

std::optional<QVariant> PropertyList::normalized(const QVariant &value) {
    const int type = value.userType();
    if (type == QMetaType::Bool || type == QMetaType::QString || type == QMetaType::QByteArray)
        return value;
    if (isInteger(type))
        return QVariant(value.toLongLong());
    if (type == QMetaType::ULongLong) {
        const qulonglong number = value.toULongLong();
        // 9223372036854775807 still fits; one more would turn negative in the cast, so it is
        // refused.
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QVariant(qint64(number));
    }
    if (isFloatingPoint(type)) {
        const double number = value.toDouble();
        if (!std::isfinite(number)) // JSON has no form for it
            return std::nullopt;
        return QVariant(number);
    }
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList) {
        QVariantList list;
        for (const QVariant &element : value.toList()) {
            auto normal = normalized(element);
            // One refused element refuses the whole list, at any depth, rather than leaving a gap
            // that would shift the later elements.
            if (!normal)
                return std::nullopt;
            list.push_back(*normal);
        }
        return QVariant(list);
    }
    if (type == QMetaType::QVariantMap || type == QMetaType::QVariantHash) {
        QVariantMap map;
        // A hash is turned into a map here, so both kinds of dictionary end up as QVariantMap.
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it) {
            auto normal = normalized(it.value());
            if (!normal)
                return std::nullopt;
            map.insert(it.key(), *normal);
        }
        return QVariant(map);
    }
    return std::nullopt;
}

QJsonValue PropertyList::toJson(const QVariant &value) {
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        // Base64 is plain ASCII, so Latin-1 holds it without loss in both directions.
        return QJsonObject{{dataKey, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &element : value.toList())
            array.append(toJson(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        // The key "$data" is written as "$$data" and "$size" as "$$size"; a key without a leading
        // "$" stays as it is.
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key().startsWith(escape) ? escape + it.key() : it.key(), toJson(it.value()));
        return object;
    }
    default:
        return QJsonValue();
    }
}

QVariant PropertyList::fromJson(const QJsonValue &json) {
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::Double: {
        // The writer gives whole doubles no fraction, so they come back as integers.
        const QVariant number = json.toVariant();
        // A number with a fraction, such as 2.5, stays a double. Others become qint64, the integer
        // type normalized() also gives.
        if (number.userType() == QMetaType::Double)
            return number;
        return QVariant(number.toLongLong());
    }
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Array: {
        QVariantList list;
        // Nulls close up: [1, null, 2] reads as a list of two, so later indexes move down.
        for (const QJsonValue &element : json.toArray())
            if (QVariant value = fromJson(element); value.isValid())
                list.push_back(value);
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        // Dictionaries from toJson() never hold a bare "$data", so this form means data. With a
        // second key, or a value that is no string, the object is read as a dictionary.
        if (object.size() == 1 && object.contains(dataKey) && object.value(dataKey).isString())
            return QByteArray::fromBase64(object.value(dataKey).toString().toLatin1());
        QVariantMap map;
        // Takes off the one "$" that toJson() added, so "$$data" becomes "$data" again. A key
        // whose value reads as null is left out.
        for (auto it = object.begin(); it != object.end(); ++it)
            if (QVariant value = fromJson(it.value()); value.isValid())
                map.insert(it.key().startsWith(escape) ? it.key().mid(1) : it.key(), value);
        return map;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}
