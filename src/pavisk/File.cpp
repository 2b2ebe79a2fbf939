#include "pavisk/File.h"

#include "platform/files/PrivateTemporaryFolder.h"

QUrl File::temporaryURL() {
    const FileResult<QString> path = PrivateTemporaryFolder::newPath();
    return path ? QUrl::fromLocalFile(path.value()) : QUrl();
}
