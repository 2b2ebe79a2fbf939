#include "documents/TextFileEncoder.h"

#include "documents/SaveErrors.h"
#include "pavisk/LineEnding.h"
#include "platform/encoding/StrictCodec.h"

std::optional<QByteArray> TextFileEncoder::encode(QStringView text, Encoding encoding,
                                                  const Settings &settings, PlatformError *error) {
    std::optional<QByteArray> bytes;
    const std::optional<LineEnding> lineEnding =
        settings.convertLineEndings ? LineEndings::fromRawValue(settings.lineEndings) : std::nullopt;
    // The conversion comes before the one strict pass: a new ending may be what cannot be encoded.
    if (lineEnding)
        bytes = StrictCodec::encode(Text::convert(text, *lineEnding), encoding);
    else
        bytes = StrictCodec::encode(text, encoding);
    if (!bytes) {
        if (error)
            *error = SaveErrors::cannotConvertToEncoding().nsError();
        return bytes;
    }
    if (settings.utf8WithBOM && encoding == Encodings::utf8)
        bytes->prepend("\xEF\xBB\xBF", 3);
    return bytes;
}
