#pragma once

#include "platform/encoding/Encoding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Finds an encoding in which some bytes decode without loss. Candidates, in order: the suggested
// encodings, the guess of EncodingGuesser, then UTF-8, Windows Latin 1 and ISO Latin 1; the first
// strict decode that succeeds wins. A lossy decode is never returned as text.
class EncodingDetector {
public:
    struct Options {
        QList<Encoding> suggestedEncodings;
        // Try nothing but the suggested encodings.
        bool useOnlySuggestedEncodings = false;
    };
    struct Result {
        // The winning encoding; when every candidate failed, the first candidate.
        Encoding encoding = Encodings::none;
        // The decoded text; none when no candidate decoded without loss.
        std::optional<QString> text;
        // True when no candidate decoded without loss.
        bool lossy = false;
    };

    static Result detect(const QByteArray &bytes, const Options &options);
};
