#pragma once

#include "platform/encoding/Encoding.h"

#include <optional>

// What the platform knows of one encoding.
struct EncodingInfo {
    Encoding encoding = Encodings::none;
    // The CoreFoundation number recorded in a file's encoding attribute; some encodings have none.
    std::optional<quint32> cfNumber;
    // Lower-case IANA charset name as the platform spells it.
    const char *ianaName = "";
    // Name of the ICU converter that carries the encoding.
    const char *icuName = "";
    const char *displayName = "";
    // The region or script menus group the encoding under ("Western", "Cyrillic", …).
    const char *group = "";
};
