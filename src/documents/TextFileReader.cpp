#include "documents/TextFileReader.h"

#include "documents/EncodingSetting.h"
#include "pavisk/ConstEncoding.h"
#include "pavisk/EncodingGuess.h"
#include "platform/core/Localized.h"
#include "platform/core/SystemMemory.h"
#include "platform/encoding/DetectingReader.h"
#include "platform/encoding/EncodingDetector.h"
#include "platform/encoding/EncodingTable.h"
#include "platform/encoding/StrictCodec.h"
#include "platform/files/FileReader.h"

#include <algorithm>

namespace {

using Result = TextFileReader::Result;

// Pieces large enough that appending them costs little, small enough to stay in the cache.
constexpr qsizetype pieceUnits = qsizetype(1) << 16;

} // namespace

qint64 TextFileReader::defaultMaximumSize() {
    const std::optional<qint64> available = SystemMemory::available();
    return available ? std::min(FileReader::maximumReadSize, *available / 3) : FileReader::maximumReadSize;
}

FileResult<Result> TextFileReader::read(const QString &path, const Request &request, Progress *progress) {
    FileResult<QByteArray> bytes =
        FileReader::readAll(path, request.maximumSize.value_or(defaultMaximumSize()));
    if (!bytes)
        return bytes.error();
    if (std::optional<Result> result = decode(bytes.value(), request, progress))
        return std::move(*result);
    return FileError(path, LString(QStringLiteral("The file’s contents cannot be decoded.")));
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
