/*
 * Resolves a map to a shared entry: the constructor hashes it, looks for a live equal entry under
 * the table's mutex and otherwise registers a new one. The table holds weak references, so
 * dictionaries alone keep an entry alive, and the last one to go runs a deleter that unregisters
 * it. Edits change a copy of the map and go through that constructor again, which leaves other
 * holders of the old entry unaffected.
 */
#include "platform/text/AttributeDictionary.h"

#include <QColor>
#include <QHash>
#include <QMutex>
#include <unordered_map>

struct AttributeDictionary::Entry {
    QVariantMap map;
    // Kept so that forget() finds the entry's bucket without hashing the map again.
    std::size_t hash = 0;
};

namespace {

// A hash that agrees with QVariant equality: the names and types always, the values of the common
// simple types; other values only by type, and equality sorts them out.
std::size_t hashOf(const QVariantMap &map) {
    std::size_t hash = 0;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QVariant &value = it.value();
        std::size_t valueHash = std::size_t(value.userType());
        switch (value.userType()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
            valueHash ^= qHash(value.toLongLong());
            break;
        case QMetaType::QString:
            valueHash ^= qHash(value.toString());
            break;
        case QMetaType::QColor:
            // Colours that differ only beyond 8 bits a channel share this hash; the map comparison
            // in intern() tells them apart.
            valueHash ^= qHash(value.value<QColor>().rgba());
            break;
        default:
            break;
        }
        // The result depends on the order of the names, which is stable because a QVariantMap
        // iterates in key order.
        hash = hash * 31 + (qHash(it.key()) ^ (valueHash * 0x9E3779B97F4A7C15ull));
    }
    return hash;
}

// Live entries by hash. An entry removes itself when its last dictionary goes away.
class InternTable {
public:
    // Never destroyed: dictionaries held by other statics may outlive any exit-time teardown.
    static InternTable &shared() {
        static InternTable *table = new InternTable;
        return *table;
    }

    std::shared_ptr<const AttributeDictionary::Entry> intern(const QVariantMap &map) {
        const std::size_t hash = hashOf(map);
        QMutexLocker locker(&m_mutex);
        const auto [first, last] = m_entries.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            if (it->second.first == map) {
                // Fails when the last owner has let go but its deleter has not yet unregistered
                // the entry; a second one for the same map is then added beside it.
                if (auto entry = it->second.second.lock())
                    return entry;
            }
        }
        auto *raw = new AttributeDictionary::Entry{map, hash};
        std::shared_ptr<const AttributeDictionary::Entry> entry(raw,
                                                                [this](const AttributeDictionary::Entry *e) {
                                                                    // Unregistering comes first because forget() still
                                                                    // reads the entry's hash and map.
                                                                    forget(e);
                                                                    delete e;
                                                                });
        m_entries.emplace(hash, std::make_pair(map, std::weak_ptr<const AttributeDictionary::Entry>(entry)));
        return entry;
    }

private:
    void forget(const AttributeDictionary::Entry *entry) {
        QMutexLocker locker(&m_mutex);
        const auto [first, last] = m_entries.equal_range(entry->hash);
        for (auto it = first; it != last; ++it) {
            // A newer entry for the same map may have replaced this expired one already.
            if (it->second.second.expired() && it->second.first == entry->map) {
                m_entries.erase(it);
                return;
            }
        }
    }

    QMutex m_mutex;
    std::unordered_multimap<std::size_t,
                            std::pair<QVariantMap, std::weak_ptr<const AttributeDictionary::Entry>>>
        m_entries;
};

const std::shared_ptr<const AttributeDictionary::Entry> &emptyEntry() {
    // Stays outside the table, so empty dictionaries take no lock. Both constructors must use it,
    // or two empty dictionaries would hold different entries and compare unequal.
    static const std::shared_ptr<const AttributeDictionary::Entry> entry =
        std::make_shared<const AttributeDictionary::Entry>();
    return entry;
}

} // namespace

AttributeDictionary::AttributeDictionary()
    : m_entry(emptyEntry()) {}

AttributeDictionary::AttributeDictionary(const QVariantMap &attributes)
    : m_entry(attributes.isEmpty() ? emptyEntry() : InternTable::shared().intern(attributes)) {}

const QVariantMap &AttributeDictionary::toMap() const noexcept {
    return m_entry->map;
}

AttributeDictionary AttributeDictionary::adding(const QString &name, const QVariant &value) const {
    QVariantMap map = toMap();
    // Replaces the value when the name is already present; the insertion detaches the copy from
    // the entry's map.
    map.insert(name, value);
    return AttributeDictionary(map);
}

AttributeDictionary AttributeDictionary::adding(const QVariantMap &attributes) const {
    QVariantMap map = toMap();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        map.insert(it.key(), it.value());
    return AttributeDictionary(map);
}

AttributeDictionary AttributeDictionary::removing(const QString &name) const {
    // Keeps the same entry and spares the copy, the hash and the lock.
    if (!contains(name))
        return *this;
    QVariantMap map = toMap();
    map.remove(name);
    return AttributeDictionary(map);
}
