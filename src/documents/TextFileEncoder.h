#pragma once

#include "platform/encoding/ByteOrderMark.h"
#include "platform/encoding/Encoding.h"
#include "platform/text/TextSnapshot.h"
#include "platform/ui/PlatformError.h"

#include <QByteArray>
#include <QStringView>
#include <functional>
#include <optional>

// The bytes of a save: the text, its line endings converted when the settings ask for it, encoded
// strictly in the document's encoding, in the file's own form (byte-order mark and byte order)
// when it has one, else with the UTF-8 mark when the setting asks for it. Runs on any thread.
class TextFileEncoder {
public:
    struct Settings {
        // "ConvertLineEndings", and "LineEndings" (a line ending's raw value; any other number keeps
        // the text's own endings).
        bool convertLineEndings = false;
        qint64 lineEndings = 0;
        // "UTF8WithBOM": whether a UTF-8 file without a form of its own gets a mark.
        bool utf8WithBOM = false;
        // The mark and byte order of the file as read in this encoding, which a save keeps; none
        // for a new file or one converted to another encoding.
        std::optional<ByteOrderMark::Form> fileForm;
    };

    // None when a character of the text (after the conversion) cannot be encoded, or the encoding
    // is unknown; `error`, when given, then holds the cannot-convert error, and nothing may be
    // written. An empty text gives empty bytes (or the mark alone).
    static std::optional<QByteArray> encode(QStringView text, Encoding encoding, const Settings &settings,
                                            PlatformError *error = nullptr);
    // The same bytes from a snapshot. UTF-8 and the single-byte encodings are encoded piece by
    // piece, so no contiguous copy of the text is made; other encodings (some keep state across the
    // text) take one.
    static std::optional<QByteArray> encode(const TextSnapshot &text, Encoding encoding,
                                            const Settings &settings, PlatformError *error = nullptr);

    // Takes the next block of the bytes, which lasts only for the call; false stops the encoding.
    using BlockSink = std::function<bool(const QByteArray &block)>;
    // The same bytes handed to `sink` in order, in blocks of at most a few hundred KiB (the
    // encodings encoded piece by piece, on several threads, the next pieces while the sink takes
    // the last; others come as one block), so that a save never holds them whole. False when the
    // sink stopped, or when a character cannot be encoded (`error` then holds the cannot-convert
    // error): the blocks handed over are then no save.
    static bool encode(const TextSnapshot &text, Encoding encoding, const Settings &settings,
                       const BlockSink &sink, PlatformError *error = nullptr);
};
