#pragma once

#include <QString>
#include <QUrl>

namespace Misc {

inline const QString supportAddress = QStringLiteral("support@tervane.org");

// A mailto: link to the support address with `subject` and a body that names the program's
// version and the system, every part percent-encoded.
QUrl mailSupportURL(const QString &subject = QString());

// Hands the support mail to the desktop's mail program through the application's workspace; false
// when none takes it (or before the application exists). An empty
// subject means the localised "Tervane Support".
bool mailSupport(const QString &subject = QString());

} // namespace Misc
