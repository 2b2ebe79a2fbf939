#pragma once

#include "platform/core/UserDefaults.h"

// The standard user defaults, the one settings store of the program.
inline UserDefaults &Defaults() {
    return UserDefaults::standard();
}
