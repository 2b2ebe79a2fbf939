#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// The keyed values a window controller saves and restores with its window's state. Values are
// property-list objects; restored values come from a file, so readers check their type.
class StateCoder {
public:
    StateCoder() = default;
    explicit StateCoder(QVariantMap values)
        : m_values(std::move(values)) {}

    void encodeObject(const QVariant &value, const QString &key) { m_values.insert(key, value); }
    QVariant decodeObject(const QString &key) const { return m_values.value(key); }
    // The value when it is a string.
    std::optional<QString> decodeString(const QString &key) const;
    bool containsValue(const QString &key) const { return m_values.contains(key); }

    const QVariantMap &values() const noexcept { return m_values; }

private:
    QVariantMap m_values;
};
