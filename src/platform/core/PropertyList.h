#pragma once

#include <QJsonValue>
#include <QVariant>
#include <optional>

// Property-list values: bool, 64-bit integer, double, string, data, arrays and string-keyed
// dictionaries of them. Everything else is refused, so the settings store only holds what it can
// write and read back.
class PropertyList {
public:
    // Any integer or floating-point value; Booleans are not numbers here.
    static bool isNumber(const QVariant &value);

    // The value in its canonical form (qint64 for every integer type, double for every floating
    // type, QVariantList and QVariantMap for containers), or none when it is not a property list.
    static std::optional<QVariant> normalized(const QVariant &value);

    // JSON form. Data becomes {"$data": base64}; a dictionary key that starts with "$" gets one
    // more "$", so no dictionary is mistaken for data. Integers beyond 2^53 lose precision.
    static QJsonValue toJson(const QVariant &value);
    // JSON null reads as no value; null elements are left out.
    static QVariant fromJson(const QJsonValue &json);
};
