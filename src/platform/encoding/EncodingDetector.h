#pragma once

#include "platform/encoding/ByteSample.h"
#include "platform/encoding/DecodeAttempt.h"
#include "platform/encoding/Encoding.h"

#include <QByteArray>
#include <QList>

// Finds an encoding in which some bytes, known to it by their sample, decode without loss. Candidates, in
// order: the suggested encodings, the guess of EncodingGuesser, then UTF-8, Windows Latin 1 and ISO Latin 1;
// the first attempt that decodes wins. A lossy decode is never taken.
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
        // True when no candidate decoded without loss: the caller has no text.
        bool lossy = false;
    };

    static Result detect(const ByteSample &sample, const Options &options, const DecodeAttempt &attempt);
};
