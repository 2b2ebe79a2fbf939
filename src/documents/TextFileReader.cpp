#include "documents/TextFileReader.h"

#include "documents/EncodingSetting.h"
#include "pavisk/ConstEncoding.h"
#include "pavisk/EncodingGuess.h"
#include "platform/core/Localized.h"
#include "platform/encoding/DetectingReader.h"
#include "platform/encoding/EncodingDetector.h"
#include "platform/encoding/EncodingTable.h"
#include "platform/encoding/StrictCodec.h"
#include "platform/files/FileReader.h"

namespace {

using Result = TextFileReader::Result;

// A detection counts only when it decoded without loss and gave some text; an empty text leaves
// the choice to the later steps.
std::optional<Result> detected(const QByteArray &bytes, const EncodingDetector::Options &options,
                               Encoding &candidate) {
    EncodingDetector::Result detection = EncodingDetector::detect(bytes, options);
    candidate = detection.encoding;
    if (detection.lossy || !detection.text || detection.text->isEmpty())
        return std::nullopt;
    return Result{candidate, std::move(*detection.text)};
}

} // namespace

FileResult<Result> TextFileReader::read(const QString &path, const Request &request) {
    FileResult<QByteArray> bytes = FileReader::readAll(path);
    if (!bytes)
        return bytes.error();
    if (std::optional<Result> result = decode(bytes.value(), request))
        return std::move(*result);
    return FileError(path, LString(QStringLiteral("The file’s contents cannot be decoded.")));
}

std::optional<Result> TextFileReader::decode(const QByteArray &bytes, const Request &request) {
    Encoding candidate = Encodings::none;
    if (request.alwaysUseTextEncoding) {
        candidate = EncodingSetting::fromSetting(request.encodingsPopUp);
    } else {
        if (std::optional<DetectingReader::Result> read =
                DetectingReader::read(bytes, request.encodingAttribute)) {
            if (!read->text.isEmpty())
                return Result{read->encoding, std::move(read->text)};
        } else if (std::optional<Result> result = detected(bytes, Const::encodingOptions, candidate)) {
            return result;
        }
        candidate = Text::guessEncoding(bytes);
        if (candidate == Encodings::none) {
            const EncodingDetector::Options suggested{{Encodings::utf8, Encodings::isoLatin1}};
            if (std::optional<Result> result = detected(bytes, suggested, candidate))
                return result;
            if (candidate == Encodings::none)
                candidate = Encodings::utf8;
        }
    }
    // The bytes are in memory, so decoding in the candidate and reading the file in it are one step.
    for (const Encoding encoding :
         {candidate, Encodings::utf8, Encodings::isoLatin1, EncodingTable::defaultCStringEncoding()}) {
        if (std::optional<QString> text = StrictCodec::decode(bytes, encoding))
            return Result{encoding, std::move(*text)};
    }
    return std::nullopt;
}
