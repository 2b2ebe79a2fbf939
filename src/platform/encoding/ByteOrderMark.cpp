#include "platform/encoding/ByteOrderMark.h"

bool ByteOrderMark::hasUtf8Mark(const char *data, qsizetype size) noexcept {
    return size >= 3 && quint8(data[0]) == 0xEF && quint8(data[1]) == 0xBB && quint8(data[2]) == 0xBF;
}

Encoding ByteOrderMark::encodingOf(const QByteArray &bytes) noexcept {
    if (hasUtf8Mark(bytes.constData(), bytes.size()))
        return Encodings::utf8;
    if (bytes.startsWith(QByteArrayLiteral("\xFF\xFE\x00\x00")))
        return Encodings::utf32;
    if (bytes.startsWith(QByteArrayLiteral("\x00\x00\xFE\xFF")))
        return Encodings::utf32BigEndian;
    if (bytes.startsWith("\xFF\xFE"))
        return Encodings::utf16;
    if (bytes.startsWith("\xFE\xFF"))
        return Encodings::utf16BigEndian;
    return Encodings::none;
}
