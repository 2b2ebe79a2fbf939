/*
 * Opens the help page, the site or a support mail, each with a handler that alerts on failure.
 */
#include "app/HelpMenuController.h"

#include "pavisk/Const.h"
#include "pavisk/MailSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Workspace.h"

#include <QUrl>

namespace {
// An address nothing opens is named in an alert.
void openURL(const QUrl &url) {
    if (Application *application = Application::instance())
        application->workspace().openURL(url, Workspace::alertingFailure(url.toString()));
}
} // namespace

void HelpMenuController::help(QObject *) {
    // The page's path is appended directly, so Const::site has to end with a slash.
    openURL(QUrl(Const::site + QStringLiteral("tervane-help/")));
}

void HelpMenuController::site(QObject *) {
    openURL(QUrl(Const::site));
}

void HelpMenuController::mailSupport(QObject *) {
    Misc::mailSupport({}, Workspace::alertingFailure(Misc::supportAddress));
}
