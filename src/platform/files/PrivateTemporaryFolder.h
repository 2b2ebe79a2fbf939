#pragma once

#include "platform/files/FileResult.h"

#include <QString>

// A folder only this user can enter, for temporary files: "tervane" under $XDG_RUNTIME_DIR
// when that folder is ours and private, else "tervane-<uid>" under the temporary folder. An
// existing folder is used only when it is a real folder (not a link), ours and mode 0700, so
// nobody else can have planted or can read what we put there.
class PrivateTemporaryFolder {
public:
    // The folder, made on first use.
    static FileResult<QString> path();
    // A path in the folder that nothing holds yet; nothing is created. Its name is made of
    // letters, digits and "-" only, so the whole path needs no quoting when the folder's
    // doesn't.
    static FileResult<QString> newPath();
    // A new empty file, created at once (O_EXCL) with mode 0600.
    static FileResult<QString> createFile();
    // The same, holding `contents`; a file that could not be written whole is removed again.
    static FileResult<QString> createFile(const QByteArray &contents);
};
