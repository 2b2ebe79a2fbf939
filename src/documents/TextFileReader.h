#pragma once

#include "platform/encoding/ByteOrderMark.h"
#include "platform/encoding/ByteSample.h"
#include "platform/encoding/Encoding.h"
#include "platform/files/FileResult.h"
#include "platform/text/TextBuffer.h"

#include <QByteArray>
#include <QList>
#include <QStringView>
#include <functional>
#include <optional>

// Turns a text file's bytes into its encoding and text: the detecting reader (byte-order mark,
// encoding attribute, UTF-8), then the detector, the guess, the candidate and the fall-backs
// UTF-8, ISO Latin 1 and the locale's encoding. Only a decode without loss becomes the text, so
// saving the text unedited in the chosen encoding and form gives back the file's bytes. The file
// is decoded straight into the pieces of a text buffer, so no string of the whole text is made,
// and as it is read, in blocks, so its bytes are never held beside its text: the guesses look at
// a sample of it, and each attempt reads it again (from the page cache). Runs on any thread.
class TextFileReader {
public:
    // The document's own encoding is no input: every step replaces it before it would be used.
    struct Request {
        // The settings "AlwaysUseTextEncoding" and "EncodingsPopUp" (its raw integer).
        bool alwaysUseTextEncoding = false;
        qint64 encodingsPopUp = 0;
        // The value of the file's encoding attribute, empty when it has none.
        QByteArray encodingAttribute;
        // A larger file is refused before it is read; none for defaultMaximumSize at the read.
        std::optional<qint64> maximumSize;
    };
    struct Result {
        Encoding encoding = Encodings::none;
        TextBuffer text;
        // The byte-order mark and byte order of the file, which an unedited save keeps.
        ByteOrderMark::Form form;
    };

    // Told of the text as each decode attempt makes it, so that the start of a large file can be
    // shown before its end: `textDecoded` gets each piece in order, with the share of the bytes
    // decoded so far, and `attemptFailed` says that every piece since the attempt began is to be
    // dropped (the next attempt starts again from the first byte). The result then holds no text:
    // the progress has had all of it. It may throw to stop the read; the exception leaves the read.
    class Progress {
    public:
        virtual ~Progress() = default;
        virtual void textDecoded(QStringView piece, double fraction) = 0;
        virtual void attemptFailed() = 0;
    };

    // The largest file a read takes now: what one byte array holds (2³¹ − 65 bytes, about 2 GiB;
    // the text has at most as many UTF-16 units as the file has bytes) and what fits three times
    // over (the bytes, then the text at two bytes a unit) in the memory the system has available.
    static qint64 defaultMaximumSize();

    // A missing, unreadable, non-regular or too large file is an error naming the file and the
    // reason, never an empty text.
    static FileResult<Result> read(const QString &path, const Request &request, Progress *progress = nullptr);
    // The chain on bytes already read. None only when no encoding decodes them, which ISO Latin 1
    // rules out for bytes that reach its fall-back.
    static std::optional<Result> decode(const QByteArray &bytes, const Request &request,
                                        Progress *progress = nullptr);

private:
    // Hands the bytes to `sink` block by block until it answers false; false when they could not
    // all be had (a read error, kept by the source).
    using BlockSink = std::function<bool(const char *data, qsizetype size)>;
    using Blocks = std::function<bool(const BlockSink &sink)>;

    // The read of a file that the chain would take as UTF-8 at its first attempt, decoded as it
    // is read. None when the chain might decide otherwise (it then runs on the file, after
    // `progress` was told the attempt failed; `invalidUtf8` says whether the bytes were not
    // UTF-8); an error where the file cannot be read.
    static std::optional<FileResult<Result>> readAsUtf8(const QString &path, const Request &request,
                                                        qint64 maximumSize, Progress *progress,
                                                        bool &invalidUtf8);
    // The chain over bytes known by their sample and had from `blocks` for each attempt; `failed`
    // lists encodings already known not to decode them.
    static std::optional<Result> decodeChain(const ByteSample &sample, const Blocks &blocks,
                                             const Request &request, Progress *progress,
                                             QList<Encoding> failed);
};