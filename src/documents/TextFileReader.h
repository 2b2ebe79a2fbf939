#pragma once

#include "platform/encoding/Encoding.h"
#include "platform/files/FileResult.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Turns a text file's bytes into its encoding and text: the detecting reader (byte-order mark,
// encoding attribute, UTF-8), then the detector, the guess, the candidate and the fall-backs
// UTF-8, ISO Latin 1 and the locale's encoding. Only a decode without loss becomes the text, so
// saving the text unedited in the chosen encoding gives back the file's bytes (a UTF-8 mark aside,
// which saving adds by setting). The file is read once. Runs on any thread; the whole text is made
// in memory, with no limit on size.
class TextFileReader {
public:
    // The document's own encoding is no input: every step replaces it before it would be used.
    struct Request {
        // The settings "AlwaysUseTextEncoding" and "EncodingsPopUp" (its raw integer).
        bool alwaysUseTextEncoding = false;
        qint64 encodingsPopUp = 0;
        // The value of the file's encoding attribute, empty when it has none.
        QByteArray encodingAttribute;
    };
    struct Result {
        Encoding encoding = Encodings::none;
        QString text;
    };

    // A missing, unreadable or non-regular file is an error naming the file and the reason, never
    // an empty text.
    static FileResult<Result> read(const QString &path, const Request &request);
    // The chain on bytes already read. None only when no encoding decodes them, which ISO Latin 1
    // rules out for bytes that reach its fall-back.
    static std::optional<Result> decode(const QByteArray &bytes, const Request &request);
};
