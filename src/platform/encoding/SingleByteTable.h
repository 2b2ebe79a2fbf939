#pragma once

#include "platform/encoding/Encoding.h"

#include <QStringView>
#include <array>
#include <functional>

// The 256 characters of a single-byte encoding, taken from its ICU converter once, so that its
// text is decoded a table look-up per byte. A byte maps to its character only where that
// character encodes back to the same byte; the others (unassigned, or a second byte for a
// character that has one already) do not decode, as in a strict decode through ICU. Tables are
// built on first use and shared; safe to use from any thread.
class SingleByteTable {
public:
    // The table of `encoding`; null for an encoding that is not single-byte or not in the table,
    // or whose converter maps some byte to more than one UTF-16 unit.
    static const SingleByteTable *of(Encoding encoding);

    static constexpr char16_t invalid = 0xFFFF;
    // The character of `byte`, `invalid` where the byte does not decode.
    char16_t at(quint8 byte) const noexcept { return m_units[byte]; }

    // Decodes `size` bytes into `out`, which has room for as many units; the number of bytes
    // decoded, which is less than `size` where a byte does not decode.
    qsizetype decode(const char *data, qsizetype size, char16_t *out) const noexcept;

private:
    SingleByteTable() = default;

    std::array<char16_t, 256> m_units{};
    // Whether every byte below 0x80 is its own ASCII character, so runs of them are copied.
    bool m_asciiIsItself = false;
};
