#pragma once

#include "platform/encoding/Encoding.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The reader that finds a file's encoding by itself from firm evidence only: a byte-order mark,
// then the file's encoding attribute when it names an encoding we know and the bytes decode in it,
// then strict UTF-8 unless the bytes show the zero-byte pattern of UTF-16 without a mark. Anything
// else fails; guessing is EncodingDetector's job.
class DetectingReader {
public:
    struct Result {
        Encoding encoding = Encodings::none;
        QString text;
    };

    // `encodingAttribute` is the value of the file's encoding attribute, empty when it has none.
    static std::optional<Result> read(const QByteArray &bytes, const QByteArray &encodingAttribute = {});
};
