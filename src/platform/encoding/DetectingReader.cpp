#include "platform/encoding/DetectingReader.h"

#include "platform/encoding/ByteOrderMark.h"
#include "platform/encoding/EncodingAttribute.h"
#include "platform/encoding/EncodingGuesser.h"
#include "platform/encoding/StrictCodec.h"

std::optional<DetectingReader::Result> DetectingReader::read(const QByteArray &bytes,
                                                             const QByteArray &encodingAttribute) {
    for (const Encoding encoding :
         {ByteOrderMark::encodingOf(bytes), EncodingAttribute::parse(encodingAttribute), Encodings::utf8}) {
        if (encoding == Encodings::none)
            continue;
        // ASCII text in UTF-16 without a mark is valid UTF-8 full of NULs; that is no evidence.
        if (encoding == Encodings::utf8 && EncodingGuesser::utf16ByZeroBytes(bytes) != Encodings::none)
            break;
        if (std::optional<QString> text = StrictCodec::decode(bytes, encoding))
            return Result{encoding, std::move(*text)};
    }
    return std::nullopt;
}
