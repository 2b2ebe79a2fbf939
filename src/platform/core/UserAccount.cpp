/*
 * Looks up the real user's password entry and passes its two fields to the parsing overload.
 */
#include "platform/core/UserAccount.h"

#include <pwd.h>
#include <unistd.h>

namespace UserAccount {

QString fullUserName(const QByteArray &gecos, const QByteArray &login) {
    // "Full Name,Room 5" gives "Full Name"; without a comma the whole field is the name.
    const QString name =
        QString::fromLocal8Bit(gecos.left(gecos.indexOf(',') < 0 ? gecos.size() : gecos.indexOf(',')))
            .trimmed();
    return name.isEmpty() ? QString::fromLocal8Bit(login) : name;
}

QString fullUserName() {
    const passwd *entry = getpwuid(getuid());
    if (!entry)
        return QString::fromLocal8Bit(qgetenv("USER"));
    return fullUserName(QByteArray(entry->pw_gecos ? entry->pw_gecos : ""),
                        QByteArray(entry->pw_name ? entry->pw_name : ""));
}

} // namespace UserAccount
