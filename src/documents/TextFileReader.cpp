/*
 * Reads a file as text by trial: an encoding is taken only when all the bytes decode in it. read()
 * first streams the file as UTF-8 while sampling it; if that pass does not settle the matter, it
 * samples the file again and runs decodeChain(), which asks for the bytes anew for each attempt.
 * decode() enters the same chain with bytes in memory. The chain gets its bytes only through a
 * Blocks function, so both sources share it. With a Progress the pieces go there and the result's
 * text buffer stays empty.
 */
#include "documents/TextFileReader.h"

#include "documents/EncodingSetting.h"
#include "pavisk/ConstEncoding.h"
#include "pavisk/EncodingGuess.h"
#include "platform/core/Localized.h"
#include "platform/core/SystemMemory.h"
#include "platform/encoding/ByteSampler.h"
#include "platform/encoding/DetectingReader.h"
#include "platform/encoding/EncodingDetector.h"
#include "platform/encoding/EncodingTable.h"
#include "platform/encoding/StrictDecoder.h"
#include "platform/encoding/Utf8StreamDecoder.h"
#include "platform/files/FileReader.h"

#include <QFileInfo>
#include <algorithm>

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
    bool invalidUtf8 = false;
    if (std::optional<FileResult<Result>> streamed =
            readAsUtf8(path, request, maximumSize, progress, invalidUtf8))
        return std::move(*streamed);
    std::optional<FileError> readError;
    // Each call reads the file again from its start. The bool cannot carry a reason, so the error
    // is kept beside it for the checks below.
    const Blocks blocks = [&](const BlockSink &sink) {
        FileResult<qint64> read = FileReader::readInBlocks(path, maximumSize, blockBytes, sink);
        if (!read)
            readError = read.error();
        return bool(read);
    };
    ByteSampler sampler(QFileInfo(path).size());
    if (!blocks([&](const char *data, qsizetype size) { return sampler.feed(data, size); }))
        return *readError;
    // UTF-8 goes in as already failed only when the bytes were invalid; a pass dropped for another
    // reason leaves it open to the chain.
    const QList<Encoding> failed = invalidUtf8 ? QList<Encoding>{Encodings::utf8} : QList<Encoding>();
    std::optional<Result> result = decodeChain(sampler.take(), blocks, request, progress, failed);
    // Asked before the result: a failed read looks to the chain like a failed decode, so it may
    // have gone on to another encoding.
    if (readError)
        return *readError;
    if (result)
        return std::move(*result);
    return FileError(path, LString(QStringLiteral("The file’s contents cannot be decoded.")));
}

std::optional<FileResult<Result>> TextFileReader::readAsUtf8(const QString &path, const Request &request,
                                                             qint64 maximumSize, Progress *progress,
                                                             bool &invalidUtf8) {
    // Nothing is known of the bytes yet: not even that they are plain ASCII.
    ByteSample unknown;
    unknown.plainAscii = false;
    if (request.alwaysUseTextEncoding || !DetectingReader::triesUtf8First(unknown, request.encodingAttribute))
        return std::nullopt;
    TextBuffer text;
    qint64 length = 0;
    qint64 consumed = 0;
    const qint64 fileSize = QFileInfo(path).size();
    Utf8StreamDecoder decoder(pieceUnits, [&](QStringView piece) {
        length += piece.size();
        // The cap at 1.0 covers a file that grew after its size was taken, the lower bound of 1 a
        // size of zero.
        if (progress)
            progress->textDecoded(piece,
                                  std::min(1.0, double(consumed) / double(std::max<qint64>(fileSize, 1))));
        else
            text.append(piece);
    });
    ByteSampler sampler(fileSize);
    bool sampling = true;
    bool takes = true;
    const FileResult<qint64> read =
        FileReader::readInBlocks(path, maximumSize, blockBytes, [&](const char *data, qsizetype size) {
            // Only the first block is tested, and only if it fills the head; a shorter one is
            // decoded and judged by the sample at the end.
            if (consumed == 0 && size >= ByteSample::headSize) {
                // What the first bytes alone rule out (a mark of another form, UTF-16's pattern)
                // needs no more reading.
                ByteSample head = unknown;
                head.head = QByteArray(data, int(ByteSample::headSize));
                head.size = fileSize;
                if (!DetectingReader::triesUtf8First(head, request.encodingAttribute))
                    return takes = false;
            }
            // Counted before the decoder runs, since the pieces it hands over report this number
            // as progress.
            consumed += size;
            sampling = sampling && sampler.feed(data, size);
            return takes = decoder.feed(data, size);
        });
    if (!read)
        return read.error();
    // finish() runs only if no block was refused, and catches a text that breaks off inside a
    // character. A stop by the head test comes before the decoder got a byte, so it does not mark
    // the bytes as invalid UTF-8.
    invalidUtf8 = decoder.failureOffset() >= 0 || (takes && !decoder.finish());
    // The opening question was put without knowing the bytes; it is put again with the sample, and
    // a no discards even a valid decode.
    if (!takes || invalidUtf8 || length == 0 ||
        !DetectingReader::triesUtf8First(sampler.take(), request.encodingAttribute)) {
        if (progress && length > 0)
            progress->attemptFailed();
        return std::nullopt;
    }
    return Result{Encodings::utf8, std::move(text), {decoder.hasMark(), false}};
}

std::optional<Result> TextFileReader::decode(const QByteArray &bytes, const Request &request,
                                             Progress *progress) {
    const Blocks blocks = [&bytes](const BlockSink &sink) {
        // 2.5 MiB go out as blocks of 1, 1 and 0.5 MiB, empty bytes as no block.
        for (qsizetype start = 0; start < bytes.size(); start += blockBytes)
            if (!sink(bytes.constData() + start, std::min(blockBytes, bytes.size() - start)))
                break;
        // True also after the sink stopped: bytes in memory cannot fail to be read.
        return true;
    };
    return decodeChain(ByteSample::of(bytes), blocks, request, progress, {});
}

std::optional<Result> TextFileReader::decodeChain(const ByteSample &sample, const Blocks &blocks,
                                                  const Request &request, Progress *progress,
                                                  QList<Encoding> failed) {
    // Each attempt decodes into a buffer of its own (or hands its pieces on); the last that
    // succeeded is in `decoded`, its length in `decodedLength`.
    Result decoded;
    // Kept apart from the text, which stays empty when a Progress takes the pieces.
    qint64 decodedLength = 0;
    const double size = double(std::max<qint64>(sample.size, 1));
    const DecodeAttempt attempt = [&](Encoding encoding) {
        // The chain may come back to an encoding; bytes that failed once fail again.
        if (failed.contains(encoding))
            return false;
        TextBuffer text;
        qint64 length = 0;
        qint64 consumed = 0;
        StrictDecoder decoder(encoding, pieceUnits, [&](QStringView piece) {
            length += piece.size();
            if (progress)
                progress->textDecoded(piece, std::min(1.0, double(consumed) / size));
            else
                text.append(piece);
        });
        bool valid = true;
        const bool read = blocks([&](const char *data, qsizetype blockSize) {
            consumed += blockSize;
            return valid = decoder.feed(data, blockSize);
        });
        // The order matters: finish() is asked only once every block was taken.
        if (!read || !valid || !decoder.finish()) {
            if (progress && length > 0)
                progress->attemptFailed();
            failed.append(encoding);
            return false;
        }
        decoded = {encoding, std::move(text), decoder.form()};
        decodedLength = length;
        return true;
    };
    // A detection counts only when it decoded without loss and gave some text; an empty text
    // leaves the choice to the later steps.
    const auto detected = [&](const EncodingDetector::Options &options, Encoding &candidate) {
        const EncodingDetector::Result detection = EncodingDetector::detect(sample, options, attempt);
        // Set even when the detection is turned down, so that the loop at the end can still start
        // with it.
        candidate = detection.encoding;
        return !detection.lossy && decodedLength > 0;
    };

    Encoding candidate = Encodings::none;
    if (request.alwaysUseTextEncoding) {
        candidate = EncodingSetting::fromSetting(request.encodingsPopUp);
    } else {
        // An encoding that decoded to an empty text skips the detector and goes on to the guess.
        if (DetectingReader::read(sample, request.encodingAttribute, attempt) != Encodings::none) {
            if (decodedLength > 0)
                return decoded;
        } else if (detected(Const::encodingOptions, candidate)) {
            return decoded;
        }
        candidate = Text::guessEncoding(sample);
        if (candidate == Encodings::none) {
            if (detected({{Encodings::utf8, Encodings::isoLatin1}}, candidate))
                return decoded;
            if (candidate == Encodings::none)
                candidate = Encodings::utf8;
        }
    }
    // Decoding in the candidate and reading the file in it are one step here.
    for (const Encoding encoding :
         {candidate, Encodings::utf8, Encodings::isoLatin1, EncodingTable::defaultCStringEncoding()}) {
        // Unlike in the steps above, an empty text is accepted here, so an empty file takes the
        // first encoding that succeeds. Repeats in the list cost no read, as an encoding that
        // failed is refused at once.
        if (attempt(encoding))
            return decoded;
    }
    return std::nullopt;
}
