#pragma once

struct HTMLEngineEntry;

// The web engine's library, loaded the first time it is asked for and kept for the process: from
// the program's own folder, the library folder of an installed program, or the build's.
class HTMLEngine {
public:
    // Null, with the reason logged once, when the library cannot be loaded. Main thread.
    static const HTMLEngineEntry *entry();
};
