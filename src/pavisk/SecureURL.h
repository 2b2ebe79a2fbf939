#pragma once

#include "platform/core/UserDefaults.h"

#include <QString>
#include <QUrl>
#include <optional>

// A file URL kept across launches under a settings key. Without a sandbox there is no access
// grant to keep, so the stored form is the plain absolute path.
class SecureURL {
public:
    explicit SecureURL(const QUrl &url)
        : m_url(url) {}

    // The URL stored under `key`; none when nothing usable is stored (not a string, not an
    // absolute path) or the file no longer exists.
    static std::optional<SecureURL> fromKey(const QString &key,
                                            const UserDefaults &defaults = UserDefaults::standard());

    QUrl url() const { return m_url; }

    // Stores the URL's path under `key`; false (and nothing stored) for a URL that is not a local
    // file.
    bool saveBookmark(const QString &key, UserDefaults &defaults = UserDefaults::standard()) const;

private:
    QUrl m_url;
};
