/*
 * Forwards to the temporary folder and the application lookup; a failure to get a path becomes an
 * empty URL, without its error.
 */
#include "pavisk/File.h"

#include "pavisk/DefaultApp.h"
#include "platform/files/PrivateTemporaryFolder.h"

QUrl File::temporaryURL() {
    const FileResult<QString> path = PrivateTemporaryFolder::newPath();
    return path ? QUrl::fromLocalFile(path.value()) : QUrl();
}

std::optional<QString> File::defaultAppName(const QUrl &url) {
    return DefaultApp::name(url);
}

std::optional<QString> File::defaultLocalizedAppName(const QUrl &url) {
    return DefaultApp::localizedName(url);
}
