#pragma once

#include <QVariantMap>
#include <memory>

// The attributes of a run of characters: an immutable dictionary from AttributeName to value,
// interned so that equal dictionaries share one entry and compare by pointer. Building one hashes
// and compares the map once; copying and comparing are O(1). Values of a custom type must have an
// equality comparator registered with QMetaType (TextAttachment does), or equal values stay apart.
class AttributeDictionary {
public:
    AttributeDictionary();
    explicit AttributeDictionary(const QVariantMap &attributes);

    const QVariantMap &toMap() const noexcept;
    bool isEmpty() const noexcept { return toMap().isEmpty(); }
    bool contains(const QString &name) const { return toMap().contains(name); }
    QVariant value(const QString &name) const { return toMap().value(name); }

    AttributeDictionary adding(const QString &name, const QVariant &value) const;
    AttributeDictionary adding(const QVariantMap &attributes) const;
    AttributeDictionary removing(const QString &name) const;

    friend bool operator==(const AttributeDictionary &a, const AttributeDictionary &b) noexcept {
        return a.m_entry == b.m_entry;
    }
    friend bool operator!=(const AttributeDictionary &a, const AttributeDictionary &b) noexcept {
        return !(a == b);
    }

    struct Entry;

private:
    std::shared_ptr<const Entry> m_entry;
};
