#pragma once

#include "vintrel/SyntaxType.h"

#include <QString>

// One entry of the syntax list: its position, its type and its file-name extensions, each between
// dots and the entries separated by a space (".c. .h."), so that a search for ".ext." is exact.
struct SyntaxInfo {
    int number = 0;
    SyntaxType type = SyntaxType::plain;
    QString extensions;
};
