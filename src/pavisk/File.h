#pragma once

#include <QUrl>

class File {
public:
    // A file URL that names no file yet, in this user's private temporary folder; nothing is
    // created. Its path holds no blank or shell character when the folder's path holds none.
    // An empty URL when the folder is not usable.
    static QUrl temporaryURL();
};
