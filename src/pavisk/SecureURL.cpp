/*
 * Keeps a file URL in the user defaults as a cleaned absolute path; existence is checked on
 * reading, not on saving.
 */
#include "pavisk/SecureURL.h"

#include <QDir>
#include <QFileInfo>

std::optional<SecureURL> SecureURL::fromKey(const QString &key, const UserDefaults &defaults) {
    const QVariant stored = defaults.objectForKey(key);
    // The type is compared, not converted, since toString() would turn a stored number into text.
    if (stored.userType() != QMetaType::QString)
        return std::nullopt;
    const QString path = stored.toString();
    if (!QDir::isAbsolutePath(path) || !QFileInfo::exists(path))
        return std::nullopt;
    return SecureURL(QUrl::fromLocalFile(QDir::cleanPath(path)));
}

bool SecureURL::saveBookmark(const QString &key, UserDefaults &defaults) const {
    if (!m_url.isLocalFile())
        return false;
    defaults.setString(QDir::cleanPath(m_url.toLocalFile()), key);
    return true;
}
