#pragma once

#include <QString>

namespace UserAccount {

// The full name of the user running the process: the first comma-separated field of the password
// database's comment (GECOS) field, the login name when that is empty.
QString fullUserName();
// The same from the two fields, for the parsing alone.
QString fullUserName(const QByteArray &gecos, const QByteArray &login);

} // namespace UserAccount
