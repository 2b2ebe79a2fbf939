#pragma once

#include "platform/ui/Workspace.h"

#include <QString>
#include <QUrl>

namespace Misc {

inline const QString supportAddress = QStringLiteral("support@tervane.org");

// A mailto: link to the support address with `subject` and a body that names the program's
// version and the system, every part percent-encoded.
QUrl mailSupportURL(const QString &subject = QString());

// Hands the support mail to the desktop's mail program through the application's workspace; false
// before the application exists. An empty subject means the localised "Tervane Support";
// `opened` hears later whether a mail program took it.
bool mailSupport(const QString &subject = QString(), Workspace::Opened opened = {});

} // namespace Misc
