#include "documents/TextFileEncoder.h"

#include "documents/SaveErrors.h"
#include "pavisk/LineEnding.h"
#include "platform/encoding/EncodingTable.h"
#include "platform/encoding/StrictCodec.h"
#include "platform/encoding/Utf8.h"

#include <QSemaphore>
#include <QString>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

const QByteArray utf8Mark("\xEF\xBB\xBF", 3);

std::optional<LineEnding> lineEndingOf(const TextFileEncoder::Settings &settings) {
    return settings.convertLineEndings ? LineEndings::fromRawValue(settings.lineEndings) : std::nullopt;
}

// The file's own form, else for UTF-8 the setting's mark, else the codec's default.
std::optional<ByteOrderMark::Form> formOf(Encoding encoding, const TextFileEncoder::Settings &settings) {
    if (settings.fileForm)
        return settings.fileForm;
    if (encoding == Encodings::utf8)
        return ByteOrderMark::Form{settings.utf8WithBOM, false};
    return std::nullopt;
}

// The conversion comes before the one strict pass: a new ending may be what cannot be encoded.
std::optional<QByteArray> encodeBody(QStringView text, Encoding encoding,
                                     std::optional<LineEnding> lineEnding,
                                     const std::optional<ByteOrderMark::Form> &form) {
    const ByteOrderMark::Form *given = form ? &*form : nullptr;
    if (lineEnding)
        return StrictCodec::encode(Text::convert(text, *lineEnding), encoding, given);
    return StrictCodec::encode(text, encoding, given);
}

// Stateless encodings: the bytes of a text are the bytes of its pieces in order, as long as no
// piece ends inside a surrogate pair or between the CR and LF of one line ending. A single-byte
// encoding has no mark, nor any state.
bool encodesInPieces(Encoding encoding, const TextFileEncoder::Settings &settings) {
    return encoding == Encodings::utf8 || (!settings.fileForm && EncodingTable::isSingleByte(encoding));
}

// Units of one segment, encoded on a thread of its own and handed over as one block.
constexpr qint64 segmentUnits = 1 << 18;

// A stretch of the text and its bytes once encoded. Its buffers serve one stretch after another.
struct Segment {
    Range range;
    std::u16string units;
    std::vector<char> bytes;
    qsizetype size = 0;
    bool encoded = false;
    QSemaphore done;
};

// Threads of their own: a save's thread waits for them, which it must not do for threads that
// may be waiting themselves.
QThreadPool &encodingThreads() {
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
        return true;
    }();
    Q_UNUSED(sized)
    return pool;
}

// Where the segment from `start` ends: a surrogate pair, or the CR and LF of one line ending, stay
// in one segment.
qint64 segmentEnd(const TextSnapshot &text, qint64 start) {
    qint64 end = std::min(start + segmentUnits, text.length());
    while (end < text.length() && (QChar::isHighSurrogate(text.at(end - 1)) || text.at(end - 1) == u'\r'))
        ++end;
    return end;
}

// UTF-8 straight from the rope's chunks into the segment's buffer, which serves one segment after
// another: no copy of the text, no bytes of their own for each segment. A surrogate pair split
// between two chunks is encoded on its own.
bool encodeUtf8(const TextSnapshot &text, Segment &segment) {
    if (segment.bytes.size() < size_t(3 * segment.range.length))
        segment.bytes.resize(size_t(3 * segment.range.length));
    segment.size = 0;
    const auto encode = [&segment](QStringView units) {
        const qsizetype written = Utf8::encodeInto(units, segment.bytes.data() + segment.size);
        segment.size += std::max<qsizetype>(written, 0);
        return written >= 0;
    };
    char16_t pending = 0;
    bool encoded = true;
    text.forEachChunk(segment.range, [&](QStringView chunk) {
        if (chunk.isEmpty())
            return true;
        if (pending) {
            const char16_t pair[] = {pending, chunk.front().unicode()};
            pending = 0;
            chunk = chunk.mid(1);
            if (!(encoded = encode(QStringView(pair, 2))))
                return false;
        }
        if (!chunk.isEmpty() && chunk.back().isHighSurrogate()) {
            pending = chunk.back().unicode();
            chunk.chop(1);
        }
        return encoded = encode(chunk);
    });
    // A segment ends inside a pair only at the end of the text, where the surrogate is alone.
    return encoded && !pending;
}

void encodeSegment(const TextSnapshot &text, Encoding encoding, std::optional<LineEnding> lineEnding,
                   Segment &segment) {
    if (encoding == Encodings::utf8 && !lineEnding) {
        segment.encoded = encodeUtf8(text, segment);
        return;
    }
    segment.units.clear();
    text.forEachChunk(segment.range, [&](QStringView chunk) {
        segment.units.append(reinterpret_cast<const char16_t *>(chunk.utf16()), size_t(chunk.size()));
        return true;
    });
    const QStringView units(segment.units.data(), qsizetype(segment.units.size()));
    const std::optional<QByteArray> bytes = encodeBody(units, encoding, lineEnding, std::nullopt);
    segment.encoded = bytes.has_value();
    if (bytes) {
        segment.bytes.assign(bytes->begin(), bytes->end());
        segment.size = bytes->size();
    }
}

// The segments are encoded on the encoding threads, twice as many under way as there are threads,
// and handed to the sink in order on this one: the next ones encode while the sink writes the last.
// False when the sink stopped or a segment cannot be encoded; `cannotEncode` tells which.
bool encodeInSegments(const TextSnapshot &text, Encoding encoding, std::optional<LineEnding> lineEnding,
                      const TextFileEncoder::BlockSink &sink, bool &cannotEncode) {
    const qint64 length = text.length();
    const auto handOver = [&](const Segment &segment) {
        cannotEncode = !segment.encoded;
        return segment.encoded && sink(QByteArray::fromRawData(segment.bytes.data(), int(segment.size)));
    };
    if (length <= segmentUnits) {
        Segment whole;
        whole.range = Range(0, length);
        encodeSegment(text, encoding, lineEnding, whole);
        return length == 0 || handOver(whole);
    }
    QThreadPool &threads = encodingThreads();
    std::vector<Segment> segments(size_t(2 * threads.maxThreadCount()));
    qint64 next = 0;
    size_t scheduled = 0;
    const auto schedule = [&](Segment &segment) {
        const qint64 end = segmentEnd(text, next);
        segment.range = Range(next, end - next);
        next = end;
        ++scheduled;
        threads.start([&text, encoding, lineEnding, &segment] {
            encodeSegment(text, encoding, lineEnding, segment);
            segment.done.release();
        });
    };
    while (scheduled < segments.size() && next < length)
        schedule(segments[scheduled]);
    bool handed = true;
    // Every segment under way is waited for, also after a failure: each uses this frame's text.
    for (size_t index = 0; index < scheduled; ++index) {
        Segment &segment = segments[index % segments.size()];
        segment.done.acquire();
        handed = handed && handOver(segment);
        if (handed && next < length)
            schedule(segment);
    }
    return handed;
}

} // namespace

std::optional<QByteArray> TextFileEncoder::encode(QStringView text, Encoding encoding,
                                                  const Settings &settings, PlatformError *error) {
    std::optional<QByteArray> bytes =
        encodeBody(text, encoding, lineEndingOf(settings), formOf(encoding, settings));
    if (!bytes && error)
        *error = SaveErrors::cannotConvertToEncoding().nsError();
    return bytes;
}

std::optional<QByteArray> TextFileEncoder::encode(const TextSnapshot &text, Encoding encoding,
                                                  const Settings &settings, PlatformError *error) {
    if (!encodesInPieces(encoding, settings))
        return encode(text.toString(), encoding, settings, error);
    QByteArray bytes;
    // The exact size for ASCII and ISO Latin 1 without conversion; growth covers the rest.
    bytes.reserve(int(std::min<qint64>(text.length() + 3, std::numeric_limits<int>::max())));
    if (!encode(
            text, encoding, settings,
            [&bytes](const QByteArray &block) {
                bytes.append(block);
                return true;
            },
            error))
        return std::nullopt;
    return bytes;
}

bool TextFileEncoder::encode(const TextSnapshot &text, Encoding encoding, const Settings &settings,
                             const BlockSink &sink, PlatformError *error) {
    bool cannotEncode = false;
    if (!encodesInPieces(encoding, settings)) {
        const std::optional<QByteArray> bytes = encode(text.toString(), encoding, settings, error);
        return bytes && sink(*bytes);
    }
    const std::optional<ByteOrderMark::Form> form = formOf(encoding, settings);
    if (form && form->marked && !sink(utf8Mark))
        return false;
    if (encodeInSegments(text, encoding, lineEndingOf(settings), sink, cannotEncode))
        return true;
    if (cannotEncode && error)
        *error = SaveErrors::cannotConvertToEncoding().nsError();
    return false;
}
