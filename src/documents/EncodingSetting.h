#pragma once

#include "platform/encoding/Encoding.h"

#include <QtGlobal>

// The encoding numbers the settings store as plain integers ("EncodingsPopUp").
class EncodingSetting {
public:
    // The setting's integer as an encoding number; Encodings::none for a negative or too large value,
    // which then fails every decode and encode.
    static Encoding fromSetting(qint64 value) noexcept;
    // A new document's encoding: the setting's when "AlwaysUseTextEncoding" is on and it names a
    // number at all, else UTF-8.
    static Encoding initial(bool alwaysUseTextEncoding, qint64 encodingsPopUp) noexcept;
};
