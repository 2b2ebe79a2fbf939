#include "platform/encoding/ByteSampler.h"

#include "platform/encoding/Utf8.h"

#include <algorithm>
#include <cstring>

namespace {

// How far back a window that does not open at the start looks for the start of its line: a
// little context, and not so much that a run of ASCII drowns the evidence.
constexpr qsizetype lineLookBack = 64;

} // namespace

ByteSampler::ByteSampler(qint64 size) {
    m_sample.size = size;
}

qsizetype ByteSampler::firstSignal(const char *data, qsizetype size) const noexcept {
    const qsizetype high = Utf8::asciiPrefixLength(data, size);
    const auto *escape = static_cast<const char *>(std::memchr(data, '\x1B', size_t(high)));
    qsizetype found = escape ? escape - data : high;
    if (m_previous == '~' && found > 0 && data[0] == '{')
        return 0;
    for (const char *tilde = data;
         (tilde = static_cast<const char *>(std::memchr(tilde, '~', size_t(data + found - tilde)))) !=
         nullptr;
         ++tilde) {
        if (tilde + 1 < data + found && tilde[1] == '{')
            return tilde + 1 - data;
    }
    return found;
}

void ByteSampler::startWindow(const char *data, qsizetype at) {
    const qint64 signal = m_offset + at;
    // Near the start the window is the bytes as they are, from the first.
    if (signal + lineLookBack < ByteSample::windowSize) {
        m_windowStart = 0;
        m_sample.window = m_sample.head.left(int(std::min<qint64>(m_offset, ByteSample::windowSize)));
        return;
    }
    // Otherwise from the start of the signal's line, looking back a little.
    const QByteArray before = m_recent + QByteArray(data, int(at));
    const qsizetype from = std::max<qsizetype>(0, before.size() - lineLookBack);
    const qsizetype lineBreak = before.lastIndexOf('\n');
    const qsizetype start = lineBreak >= from ? lineBreak + 1 : from;
    m_windowStart = signal - (before.size() - start);
    m_sample.window = before.mid(int(start));
    m_recent.clear();
}

bool ByteSampler::isComplete() const noexcept {
    return !m_sample.plainAscii && m_windowStart >= 0 && m_sample.window.size() >= ByteSample::windowSize;
}

bool ByteSampler::feed(const char *data, qsizetype size) {
    if (size <= 0)
        return !isComplete();
    if (m_sample.head.size() < ByteSample::headSize)
        m_sample.head.append(data, int(std::min(size, ByteSample::headSize - m_sample.head.size())));
    if (m_sample.plainAscii) {
        const qsizetype signal = firstSignal(data, size);
        if (signal < size) {
            if (quint8(data[signal]) >= 0x80)
                m_sample.plainAscii = false;
            else
                m_sample.sevenBitShifts = true;
            if (m_windowStart < 0)
                startWindow(data, signal);
        }
        if (m_sample.plainAscii && signal < size)
            m_sample.plainAscii = Utf8::asciiPrefixLength(data, size) == size;
    }
    if (m_windowStart >= 0 && m_sample.window.size() < ByteSample::windowSize) {
        // The part of this block the window covers and does not hold yet.
        const qint64 from = std::max(m_offset, m_windowStart + m_sample.window.size());
        const qint64 to = std::min(m_offset + size, m_windowStart + ByteSample::windowSize);
        if (to > from)
            m_sample.window.append(data + (from - m_offset), int(to - from));
    } else if (m_windowStart < 0) {
        m_recent.append(data + std::max<qsizetype>(0, size - lineLookBack),
                        int(std::min(size, lineLookBack)));
        m_recent.remove(0, std::max(0, int(m_recent.size() - lineLookBack)));
    }
    m_offset += size;
    m_previous = data[size - 1];
    return !isComplete();
}
