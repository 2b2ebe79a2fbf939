#pragma once

#include <QString>
#include <optional>

struct HTMLEngineEntry;

// The web engine's library, loaded the first time it is asked for and kept for the process: from
// the program's own folder, the library folder of an installed program, or the build's.
class HTMLEngine {
public:
    // Null, with the reason logged once, when the library cannot be loaded or the engine could
    // not start (see unavailableReason). Main thread.
    static const HTMLEngineEntry *entry();
    // Why the engine cannot run in this process, checked before anything of it is loaded: the
    // engine ends the whole process when its sandbox cannot start (as root, or without user
    // namespaces), so no page may be made then. The sandbox stays on; only the user's own
    // environment can turn it off.
    static std::optional<QString> unavailableReason();
};
