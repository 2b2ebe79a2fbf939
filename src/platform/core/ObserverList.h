#pragma once

#include <QObject>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Callbacks registered with a filter and a context object; an entry goes away when its context
// is destroyed (a null context keeps it for the life of the list). Delivery is synchronous on the
// notifying thread and works on a snapshot, so callbacks may add or remove observers. No lock is
// held while a callback runs, so callbacks on two threads may notify each other's observers.
// Once a removal returns, the entry is never called again by the thread that removed it (nor by
// a notification that starts later). A call already in progress on another thread is not waited
// for: an observer notified from other threads must remove itself before the state its callback
// uses goes, e.g. at the start of its destructor; the automatic removal on the context's
// destroyed() comes after a subclass's destructor has run.
template <typename Filter, typename... Args> class ObserverList {
public:
    using Callback = std::function<void(Args...)>;

    ObserverList() = default;
    ObserverList(const ObserverList &) = delete;
    ObserverList &operator=(const ObserverList &) = delete;
    ~ObserverList() {
        for (const auto &entry : m_entries)
            QObject::disconnect(entry->destroyed);
    }

    void add(QObject *context, Filter filter, Callback callback) {
        auto entry = std::make_shared<Entry>(context, std::move(filter), std::move(callback));
        if (context) {
            entry->destroyed =
                QObject::connect(context, &QObject::destroyed, [this, weak = std::weak_ptr(entry)] {
                    if (auto dead = weak.lock())
                        retire(dead);
                });
        }
        std::lock_guard lock(m_mutex);
        m_entries.push_back(std::move(entry));
    }

    // Removes the entries of `context` whose filter satisfies `matches`.
    template <typename Predicate> void remove(const QObject *context, Predicate matches) {
        for (const auto &entry : snapshot())
            if (entry->context == context && matches(entry->filter))
                retire(entry);
    }

    // Calls, in registration order, every entry whose filter satisfies `matches`.
    template <typename Predicate> void notify(Predicate matches, Args... args) const {
        for (const auto &entry : snapshot()) {
            if (!matches(entry->filter))
                continue;
            // The snapshot keeps the entry and its callback alive through the call.
            if (entry->alive.load(std::memory_order_acquire))
                entry->callback(args...);
        }
    }

private:
    struct Entry {
        Entry(const QObject *context, Filter filter, Callback callback)
            : context(context)
            , filter(std::move(filter))
            , callback(std::move(callback)) {}
        const QObject *context; // identity only, never dereferenced
        Filter filter;
        const Callback callback;
        std::atomic<bool> alive = true;
        QMetaObject::Connection destroyed;
    };

    std::vector<std::shared_ptr<Entry>> snapshot() const {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }

    void retire(const std::shared_ptr<Entry> &entry) {
        entry->alive.store(false, std::memory_order_release);
        QObject::disconnect(entry->destroyed);
        std::lock_guard lock(m_mutex);
        m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), entry), m_entries.end());
    }

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Entry>> m_entries;
};
