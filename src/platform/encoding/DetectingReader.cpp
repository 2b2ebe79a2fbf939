/*
 * Tries at most three encodings from firm evidence through the caller's decode attempt and returns
 * the first that succeeds. The attempt itself produces the text, so read() handles encoding
 * numbers only. triesUtf8First() predicts the outcome without decoding and has to follow any
 * change to read()'s order.
 */
#include "platform/encoding/DetectingReader.h"

#include "platform/encoding/ByteOrderMark.h"
#include "platform/encoding/EncodingAttribute.h"
#include "platform/encoding/EncodingGuesser.h"

#include <QList>

Encoding DetectingReader::read(const ByteSample &sample, const QByteArray &encodingAttribute,
                               const DecodeAttempt &attempt) {
    const Encoding attributed = EncodingAttribute::parse(encodingAttribute);
    QList<Encoding> order{ByteOrderMark::encodingOf(sample.head), attributed, Encodings::utf8};
    // Plain ASCII decodes as UTF-8 too, so there the attribute must stay ahead to count at all.
    if (attributed != Encodings::none && !sample.plainAscii)
        order.swapItemsAt(1, 2);
    for (const Encoding encoding : order) {
        if (encoding == Encodings::none)
            continue;
        if (encoding == Encodings::utf8) {
            // ASCII text in UTF-16 without a mark is valid UTF-8 full of NULs, and ISO 2022 and HZ
            // are 7-bit: neither is evidence of UTF-8.
            if (EncodingGuesser::utf16ByZeroBytes(sample) != Encodings::none ||
                EncodingGuesser::sevenBitByShifts(sample) != Encodings::none)
                continue;
        }
        if (attempt(encoding))
            return encoding;
    }
    return Encodings::none;
}

bool DetectingReader::triesUtf8First(const ByteSample &sample, const QByteArray &encodingAttribute) {
    const Encoding marked = ByteOrderMark::encodingOf(sample.head);
    if (marked == Encodings::none) {
        // The attribute's encoding goes first for plain ASCII only.
        const Encoding attributed = EncodingAttribute::parse(encodingAttribute);
        if (attributed != Encodings::none && attributed != Encodings::utf8 && sample.plainAscii)
            return false;
    } else if (marked != Encodings::utf8) {
        return false;
    }
    // The shift flag alone gives false here, while read() also wants sevenBitByShifts() to name an
    // encoding.
    return EncodingGuesser::utf16ByZeroBytes(sample) == Encodings::none &&
           !(sample.plainAscii && sample.sevenBitShifts);
}
