/*
 * Builds a percent-encoded mailto link and hands it to the application's workspace, whose
 * immediate answer becomes the result.
 */
#include "pavisk/MailSupport.h"

#include "platform/core/Localized.h"
#include "platform/ui/Application.h"
#include "platform/ui/Workspace.h"

#include <QSysInfo>

namespace Misc {

QUrl mailSupportURL(const QString &subject) {
    const QString title = subject.isEmpty() ? LString(QStringLiteral("Tervane Support")) : subject;
    const QString body = QStringLiteral("\n\n--\nTervane %1\n%2")
                             .arg(QStringLiteral(TERVANE_VERSION), QSysInfo::prettyProductName());
    // Each part is encoded by itself, so an "&" or a line break in it cannot be taken for link
    // syntax; "@" is exempt and stays literal in the address.
    return QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(supportAddress, "@") + "?subject=" +
                                 QUrl::toPercentEncoding(title) + "&body=" + QUrl::toPercentEncoding(body),
                             QUrl::StrictMode);
}

bool mailSupport(const QString &subject, Workspace::Opened opened) {
    Application *application = Application::instance();
    return application && application->workspace().composeMail(mailSupportURL(subject), std::move(opened));
}

} // namespace Misc
