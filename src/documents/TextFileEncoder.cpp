#include "documents/TextFileEncoder.h"

#include "documents/SaveErrors.h"
#include "pavisk/LineEnding.h"
#include "platform/encoding/StrictCodec.h"

#include <QString>
#include <algorithm>
#include <limits>

namespace {

// Units gathered from the rope's chunks before one piece is encoded: large enough to make the
// per-piece cost vanish, small enough to stay in the cache.
constexpr qsizetype pieceUnits = 1 << 16;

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
// piece ends inside a surrogate pair or between the CR and LF of one line ending.
bool encodesInPieces(Encoding encoding) {
    return encoding == Encodings::utf8 || encoding == Encodings::isoLatin1;
}

// False when the sink stopped or a piece cannot be encoded; `cannotEncode` tells which.
bool encodeInPieces(const TextSnapshot &text, Encoding encoding, std::optional<LineEnding> lineEnding,
                    const TextFileEncoder::BlockSink &sink, bool &cannotEncode) {
    QString piece;
    piece.reserve(int(pieceUnits + 2048));
    bool failed = false;
    const auto flush = [&](qsizetype keep) {
        const std::optional<QByteArray> encoded =
            encodeBody(QStringView(piece).left(piece.size() - keep), encoding, lineEnding, std::nullopt);
        cannotEncode = !encoded;
        if (cannotEncode || !sink(*encoded))
            return false;
        piece.remove(0, int(piece.size() - keep));
        return true;
    };
    text.forEachChunk(Range(0, text.length()), [&](QStringView chunk) {
        piece.append(chunk);
        if (piece.size() < pieceUnits)
            return true;
        const char16_t last = piece.back().unicode();
        const bool joinsNext = QChar::isHighSurrogate(last) || last == u'\r';
        failed = !flush(joinsNext ? 1 : 0);
        return !failed;
    });
    return !failed && (piece.isEmpty() || flush(0));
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
    if (!encodesInPieces(encoding))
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
    if (!encodesInPieces(encoding)) {
        const std::optional<QByteArray> bytes = encode(text.toString(), encoding, settings, error);
        return bytes && sink(*bytes);
    }
    const std::optional<ByteOrderMark::Form> form = formOf(encoding, settings);
    if (form && form->marked && !sink(utf8Mark))
        return false;
    if (encodeInPieces(text, encoding, lineEndingOf(settings), sink, cannotEncode))
        return true;
    if (cannotEncode && error)
        *error = SaveErrors::cannotConvertToEncoding().nsError();
    return false;
}
