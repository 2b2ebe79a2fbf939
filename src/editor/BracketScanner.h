#pragma once

#include <QtGlobal>

class TextSnapshot;

// Walks a text from an index towards its start or its end and stops only at two given units, so
// that a long stretch without them costs chunk scans rather than a rope look-up per unit. Over a
// whole walk each unit of the text is read at most twice. The text must outlive the scanner and
// stay unchanged while it walks.
class BracketScanner {
public:
    // The walk begins next to `from` (which is not looked at).
    BracketScanner(const TextSnapshot &text, qint64 from, bool forward, char16_t first, char16_t second);

    // The next index holding either unit, or Range::notFound once there is none.
    qint64 next();

private:
    qint64 find(char16_t unit, qint64 beyond) const;

    const TextSnapshot &m_text;
    bool m_forward;
    char16_t m_units[2];
    qint64 m_found[2];
};
