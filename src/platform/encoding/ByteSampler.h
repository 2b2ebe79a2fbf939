#pragma once

#include "platform/encoding/ByteSample.h"

// Builds a ByteSample from blocks in order.
class ByteSampler {
public:
    // `size` is the size of all the bytes, known before they are read.
    explicit ByteSampler(qint64 size);

    // Takes the next block; false once the sample is complete (no later byte can change it).
    bool feed(const char *data, qsizetype size);
    ByteSample take() { return std::move(m_sample); }

private:
    // The first byte of the block that tells anything, `size` without one.
    qsizetype firstSignal(const char *data, qsizetype size) const noexcept;
    void startWindow(const char *data, qsizetype at);
    bool isComplete() const noexcept;

    ByteSample m_sample;
    // The last bytes before the current block, for the start of the line a window opens in.
    QByteArray m_recent;
    qint64 m_offset = 0;
    // Where the window starts, -1 before that is known.
    qint64 m_windowStart = -1;
    char m_previous = 0;
};
