#include "platform/encoding/DetectingReader.h"

#include "platform/encoding/ByteOrderMark.h"
#include "platform/encoding/EncodingAttribute.h"
#include "platform/encoding/EncodingGuesser.h"
#include "platform/encoding/EncodingTable.h"
#include "platform/encoding/Utf8.h"

#include <QList>

namespace {

bool isPlainAscii(const QByteArray &bytes) noexcept {
    return Utf8::asciiPrefixLength(bytes.constData(), bytes.size()) == bytes.size();
}

} // namespace

Encoding DetectingReader::read(const QByteArray &bytes, const QByteArray &encodingAttribute,
                               const DecodeAttempt &attempt) {
    const Encoding attributed = EncodingAttribute::parse(encodingAttribute);
    QList<Encoding> order{ByteOrderMark::encodingOf(bytes), attributed, Encodings::utf8};
    if (attributed != Encodings::none && EncodingTable::isSingleByte(attributed) && !isPlainAscii(bytes))
        order.swapItemsAt(1, 2);
    for (const Encoding encoding : order) {
        if (encoding == Encodings::none)
            continue;
        if (encoding == Encodings::utf8) {
            // ASCII text in UTF-16 without a mark is valid UTF-8 full of NULs, and ISO-2022-JP is
            // 7-bit: neither is evidence of UTF-8.
            if (EncodingGuesser::utf16ByZeroBytes(bytes) != Encodings::none ||
                EncodingGuesser::iso2022ByEscapes(bytes) != Encodings::none)
                continue;
        }
        if (attempt(encoding))
            return encoding;
    }
    return Encodings::none;
}

bool DetectingReader::triesUtf8First(const QByteArray &head, bool plainAscii, bool hasEscape,
                                     const QByteArray &encodingAttribute) {
    const Encoding marked = ByteOrderMark::encodingOf(head);
    if (marked == Encodings::none) {
        // The attribute's encoding goes first unless it is single-byte and the bytes are not ASCII.
        const Encoding attributed = EncodingAttribute::parse(encodingAttribute);
        if (attributed != Encodings::none && attributed != Encodings::utf8 &&
            !(EncodingTable::isSingleByte(attributed) && !plainAscii))
            return false;
    } else if (marked != Encodings::utf8) {
        return false;
    }
    // read() passes UTF-8 over for these patterns; an escape in ASCII bytes may be one.
    return EncodingGuesser::utf16ByZeroBytes(head) == Encodings::none && !(plainAscii && hasEscape);
}
