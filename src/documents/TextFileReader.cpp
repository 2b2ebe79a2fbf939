#include "documents/TextFileReader.h"

#include "documents/EncodingSetting.h"
#include "pavisk/ConstEncoding.h"
#include "pavisk/EncodingGuess.h"
#include "platform/core/Localized.h"
#include "platform/core/SystemMemory.h"
#include "platform/encoding/DetectingReader.h"
#include "platform/encoding/EncodingDetector.h"
#include "platform/encoding/EncodingGuesser.h"
#include "platform/encoding/EncodingTable.h"
#include "platform/encoding/StrictCodec.h"
#include "platform/encoding/Utf8.h"
#include "platform/encoding/Utf8StreamDecoder.h"
#include "platform/files/FileReader.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace {

using Result = TextFileReader::Result;

// Pieces large enough that appending them costs little, small enough to stay in the cache.
constexpr qsizetype pieceUnits = qsizetype(1) << 16;
// Blocks of a file read as it is decoded: few reads, and little held at a time.
constexpr qsizetype blockBytes = qsizetype(1) << 20;

} // namespace

qint64 TextFileReader::defaultMaximumSize() {
    const std::optional<qint64> available = SystemMemory::available();
    return available ? std::min(FileReader::maximumReadSize, *available / 3) : FileReader::maximumReadSize;
}

FileResult<Result> TextFileReader::read(const QString &path, const Request &request, Progress *progress) {
    const qint64 maximumSize = request.maximumSize.value_or(defaultMaximumSize());
    if (std::optional<FileResult<Result>> streamed = readAsUtf8(path, request, maximumSize, progress))
        return std::move(*streamed);
    FileResult<QByteArray> bytes = FileReader::readAll(path, maximumSize);
    if (!bytes)
        return bytes.error();
    if (std::optional<Result> result = decode(bytes.value(), request, progress))
        return std::move(*result);
    return FileError(path, LString(QStringLiteral("The file’s contents cannot be decoded.")));
}

std::optional<FileResult<Result>> TextFileReader::readAsUtf8(const QString &path, const Request &request,
                                                             qint64 maximumSize, Progress *progress) {
    if (request.alwaysUseTextEncoding ||
        !DetectingReader::triesUtf8First({}, false, false, request.encodingAttribute))
        return std::nullopt;
    TextBuffer text;
    qint64 length = 0;
    qint64 consumed = 0;
    const double fileSize = double(std::max<qint64>(QFileInfo(path).size(), 1));
    Utf8StreamDecoder decoder(pieceUnits, [&](QStringView piece) {
        length += piece.size();
        if (progress)
            progress->textDecoded(piece, std::min(1.0, double(consumed) / fileSize));
        else
            text.append(piece);
    });
    QByteArray head;
    bool plainAscii = true;
    bool hasEscape = false;
    bool takes = true;
    const FileResult<qint64> read =
        FileReader::readInBlocks(path, maximumSize, blockBytes, [&](const char *data, qsizetype size) {
            if (head.size() < EncodingGuesser::utf16PatternSample) {
                head.append(data, int(std::min(size, EncodingGuesser::utf16PatternSample - head.size())));
                // What the first bytes alone rule out (a mark of another form, UTF-16's pattern)
                // needs no more reading.
                if (head.size() == EncodingGuesser::utf16PatternSample &&
                    !DetectingReader::triesUtf8First(head, false, false, request.encodingAttribute))
                    return takes = false;
            }
            consumed += size;
            plainAscii = plainAscii && Utf8::asciiPrefixLength(data, size) == size;
            hasEscape = hasEscape || std::memchr(data, '\x1B', size_t(size)) != nullptr;
            return takes = decoder.feed(data, size);
        });
    if (!read)
        return read.error();
    if (!takes || !decoder.finish() || length == 0 ||
        !DetectingReader::triesUtf8First(head, plainAscii, hasEscape, request.encodingAttribute)) {
        if (progress && length > 0)
            progress->attemptFailed();
        return std::nullopt;
    }
    return Result{Encodings::utf8, std::move(text), {decoder.hasMark(), false}};
}

std::optional<Result> TextFileReader::decode(const QByteArray &bytes, const Request &request,
                                             Progress *progress) {
    // Each attempt decodes into a buffer of its own (or hands its pieces on); the last that
    // succeeded is in `decoded`, its length in `decodedLength`.
    Result decoded;
    qint64 decodedLength = 0;
    const double size = double(std::max<qsizetype>(bytes.size(), 1));
    const DecodeAttempt attempt = [&](Encoding encoding) {
        TextBuffer text;
        qint64 length = 0;
        ByteOrderMark::Form form;
        const auto sink = [&](QStringView piece) {
            length += piece.size();
            if (progress)
                // Units for bytes: near enough for a share of the work.
                progress->textDecoded(piece, std::min(1.0, double(length) / size));
            else
                text.append(piece);
        };
        if (!StrictCodec::decodeInChunks(bytes, encoding, pieceUnits, sink, &form)) {
            if (progress && length > 0)
                progress->attemptFailed();
            return false;
        }
        decoded = {encoding, std::move(text), form};
        decodedLength = length;
        return true;
    };
    // A detection counts only when it decoded without loss and gave some text; an empty text
    // leaves the choice to the later steps.
    const auto detected = [&](const EncodingDetector::Options &options, Encoding &candidate) {
        const EncodingDetector::Result detection = EncodingDetector::detect(bytes, options, attempt);
        candidate = detection.encoding;
        return !detection.lossy && decodedLength > 0;
    };

    Encoding candidate = Encodings::none;
    if (request.alwaysUseTextEncoding) {
        candidate = EncodingSetting::fromSetting(request.encodingsPopUp);
    } else {
        if (DetectingReader::read(bytes, request.encodingAttribute, attempt) != Encodings::none) {
            if (decodedLength > 0)
                return decoded;
        } else if (detected(Const::encodingOptions, candidate)) {
            return decoded;
        }
        candidate = Text::guessEncoding(bytes);
        if (candidate == Encodings::none) {
            if (detected({{Encodings::utf8, Encodings::isoLatin1}}, candidate))
                return decoded;
            if (candidate == Encodings::none)
                candidate = Encodings::utf8;
        }
    }
    // The bytes are in memory, so decoding in the candidate and reading the file in it are one step.
    for (const Encoding encoding :
         {candidate, Encodings::utf8, Encodings::isoLatin1, EncodingTable::defaultCStringEncoding()}) {
        if (attempt(encoding))
            return decoded;
    }
    return std::nullopt;
}
