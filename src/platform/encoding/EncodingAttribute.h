#pragma once

#include "platform/encoding/Encoding.h"

#include <QByteArray>

// The value of the extended attribute that records a file's encoding: the encoding's IANA name,
// ";" and its CoreFoundation number in decimal, as UTF-8 without a terminator.
class EncodingAttribute {
public:
    // Empty for an encoding without a CoreFoundation number: such a file gets no attribute.
    static QByteArray value(Encoding encoding);
    // The encoding a value names, Encodings::none when it names none we know. The number decides;
    // the name is the fall-back for a value whose number is missing or unknown.
    static Encoding parse(const QByteArray &value);
};
