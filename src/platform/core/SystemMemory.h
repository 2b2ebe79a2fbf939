#pragma once

#include <QtGlobal>
#include <optional>

// What the system can still give this process, as the kernel estimates it (MemAvailable).
class SystemMemory {
public:
    // Bytes; none when the system does not say.
    static std::optional<qint64> available();
};
