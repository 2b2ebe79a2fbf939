/*
 * Recognises byte-order marks from the leading bytes, and supplies the mark and converter name for
 * a given unit size and byte order.
 */
#include "platform/encoding/ByteOrderMark.h"

bool ByteOrderMark::hasUtf8Mark(const char *data, qsizetype size) noexcept {
    return size >= 3 && quint8(data[0]) == 0xEF && quint8(data[1]) == 0xBB && quint8(data[2]) == 0xBF;
}

Encoding ByteOrderMark::encodingOf(const QByteArray &bytes) noexcept {
    if (hasUtf8Mark(bytes.constData(), bytes.size()))
        return Encodings::utf8;
    // UTF-32 is tested before UTF-16 because FF FE 00 00 also starts with FF FE. QByteArrayLiteral
    // keeps the zero bytes, at which a plain C string would end.
    if (bytes.startsWith(QByteArrayLiteral("\xFF\xFE\x00\x00")) ||
        bytes.startsWith(QByteArrayLiteral("\x00\x00\xFE\xFF")))
        return Encodings::utf32;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return Encodings::utf16;
    return Encodings::none;
}

// Any unitSize other than 2 is treated as 4.
QByteArray ByteOrderMark::mark(int unitSize, bool bigEndian) {
    if (unitSize == 2)
        return bigEndian ? QByteArrayLiteral("\xFE\xFF") : QByteArrayLiteral("\xFF\xFE");
    return bigEndian ? QByteArrayLiteral("\x00\x00\xFE\xFF") : QByteArrayLiteral("\xFF\xFE\x00\x00");
}

const char *ByteOrderMark::converterName(int unitSize, bool bigEndian) noexcept {
    if (unitSize == 2)
        return bigEndian ? "UTF-16BE" : "UTF-16LE";
    return bigEndian ? "UTF-32BE" : "UTF-32LE";
}
