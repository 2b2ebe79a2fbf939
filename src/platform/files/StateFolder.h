#pragma once

#include "platform/files/FileResult.h"

#include <QString>

// The folder of state the program keeps between runs that is neither settings nor documents
// (session, save journals, drafts): $XDG_STATE_HOME/Tervane, ~/.local/state/Tervane when that
// is unset or not absolute. The paths are only made by make().
class StateFolder {
public:
    static QString path();
    // A folder of one kind of state inside it.
    static QString path(const QString &name);
    // The state folder (or the folder `name` in it), made when missing and kept at mode 0700:
    // it holds text nobody else was meant to read. An existing path that is not a folder of this
    // user is an error. The state folder may be a link to a folder of this user that others may
    // not write; the folders inside it may not be links.
    static FileResult<QString> make(const QString &name = QString());
};
