#pragma once

#include "platform/encoding/ByteSample.h"
#include "platform/encoding/DecodeAttempt.h"
#include "platform/encoding/Encoding.h"

#include <QByteArray>

// The reader that finds a file's encoding by itself from firm evidence only: a byte-order mark,
// then the file's encoding attribute when it names an encoding we know and the bytes decode in it,
// then strict UTF-8. UTF-8 is not taken for bytes that show the zero-byte pattern of UTF-16
// without a mark, nor for 7-bit bytes with the shifts of ISO 2022 or HZ; and valid UTF-8 that is
// not plain ASCII wins over whatever encoding the attribute names, which another program's
// rewrite may have left stale. Anything else fails; guessing is EncodingDetector's job.
class DetectingReader {
public:
    // `encodingAttribute` is the value of the file's encoding attribute, empty when it has none.
    // The encoding of the first attempt that decoded, Encodings::none when none did.
    static Encoding read(const ByteSample &sample, const QByteArray &encodingAttribute,
                         const DecodeAttempt &attempt);
    // Whether read() would make its first attempt in UTF-8 and take it, for bytes known only by
    // what a UTF-8 decode of them on the way saw: a sample whose head may be short or empty and
    // whose window is not looked at. False also where that does not settle it (7-bit shifts).
    static bool triesUtf8First(const ByteSample &sample, const QByteArray &encodingAttribute);
};
