#pragma once

#include <QString>
#include <QUrl>
#include <optional>

class File {
public:
    // A file URL that names no file yet, in this user's private temporary folder; nothing is
    // created. Its path holds no blank or shell character when the folder's path holds none.
    // An empty URL when the folder is not usable.
    static QUrl temporaryURL();

    // The desktop file id and the display name, in the user's language, of the application the
    // desktop opens the file with (its MIME associations; no program is run). None when no
    // installed application is associated.
    static std::optional<QString> defaultAppName(const QUrl &url);
    static std::optional<QString> defaultLocalizedAppName(const QUrl &url);
};
