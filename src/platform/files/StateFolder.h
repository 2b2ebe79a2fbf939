#pragma once

#include <QString>

// The folder of state the program keeps between runs that is neither settings nor documents
// (session, save journals, drafts): $XDG_STATE_HOME/Tervane, ~/.local/state/Tervane when that
// is unset or not absolute. Not created here.
class StateFolder {
public:
    static QString path();
    // A folder of one kind of state inside it.
    static QString path(const QString &name);
};
