/*
 * Scans /proc/meminfo for the MemAvailable line and converts its figure to bytes.
 */
#include "platform/core/SystemMemory.h"

#include <cstdio>
#include <cstring>

std::optional<qint64> SystemMemory::available() {
    std::FILE *file = std::fopen("/proc/meminfo", "re");
    if (!file)
        return std::nullopt;
    std::optional<qint64> bytes;
    char line[256];
    while (std::fgets(line, sizeof line, file)) {
        long long kibibytes = 0;
        // Other lines fail on the literal text and give 0; a figure of 2048 yields 2097152 bytes.
        if (std::sscanf(line, "MemAvailable: %lld kB", &kibibytes) == 1) {
            bytes = qint64(kibibytes) * 1024;
            break;
        }
    }
    std::fclose(file);
    return bytes;
}
