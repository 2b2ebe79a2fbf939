#pragma once

#include <QByteArray>

// What the encoding guessers look at of some bytes, gathered in one pass over them in blocks so
// that a file need not be held whole: its first bytes, the detector's window and whether every
// byte is 7-bit. The window is the bytes as they are from the start; only when the first byte that
// tells anything (a non-ASCII byte, or an ESC or "~{" of the shifting 7-bit encodings) lies far in
// does it start at the line holding that byte, so that a long ASCII start costs the detector
// nothing.
struct ByteSample {
    // How many leading bytes `head` holds, and at most how many `window` does.
    static constexpr qsizetype headSize = qsizetype(64) << 10;
    static constexpr qsizetype windowSize = qsizetype(64) << 10;

    QByteArray head;
    // Empty when no byte tells anything.
    QByteArray window;
    // The size of all the bytes, not only of those sampled.
    qint64 size = 0;
    bool plainAscii = true;
    // Whether an ESC or "~{" is among the bytes: the shifts of ISO 2022 and HZ (noted while every
    // byte so far is 7-bit; they matter only then).
    bool sevenBitShifts = false;

    static ByteSample of(const QByteArray &bytes);
};
