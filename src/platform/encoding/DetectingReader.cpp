#include "platform/encoding/DetectingReader.h"

#include "platform/encoding/ByteOrderMark.h"
#include "platform/encoding/EncodingAttribute.h"
#include "platform/encoding/StrictCodec.h"

std::optional<DetectingReader::Result> DetectingReader::read(const QByteArray &bytes,
                                                             const QByteArray &encodingAttribute) {
    for (const Encoding encoding :
         {ByteOrderMark::encodingOf(bytes), EncodingAttribute::parse(encodingAttribute), Encodings::utf8}) {
        if (encoding == Encodings::none)
            continue;
        if (std::optional<QString> text = StrictCodec::decode(bytes, encoding))
            return Result{encoding, std::move(*text)};
    }
    return std::nullopt;
}
