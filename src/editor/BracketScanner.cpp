/*
 * Merges two searches, one per unit, into a single walk: the next hit of each is held, the nearer
 * is handed out, and only that one is searched for again from where it was.
 */
#include "editor/BracketScanner.h"

#include "platform/core/Range.h"
#include "platform/text/TextSnapshot.h"

BracketScanner::BracketScanner(const TextSnapshot &text, qint64 from, bool forward, char16_t first,
                               char16_t second)
    : m_text(text)
    , m_forward(forward)
    , m_units{first, second}
    , m_found{find(first, from), find(second, from)} {}

qint64 BracketScanner::next() {
    int nearer;
    // Range::notFound is not a position, so it is kept out of the comparison. Once both searches
    // are spent, further calls keep returning it.
    if (m_found[0] == Range::notFound || m_found[1] == Range::notFound)
        nearer = m_found[0] == Range::notFound ? 1 : 0;
    else
        nearer = (m_found[0] < m_found[1]) == m_forward ? 0 : 1;
    const qint64 found = m_found[nearer];
    if (found != Range::notFound)
        m_found[nearer] = find(m_units[nearer], found);
    return found;
}

// `beyond` itself is excluded both ways: from 5, backward looks at 0 to 4 and forward starts at 6.
qint64 BracketScanner::find(char16_t unit, qint64 beyond) const {
    if (!m_forward)
        return beyond > 0 ? m_text.lastIndexOf(unit, Range(0, std::min(beyond, m_text.length())))
                          : Range::notFound;
    const qint64 start = beyond + 1;
    return start < m_text.length() ? m_text.indexOf(unit, Range(start, m_text.length() - start))
                                   : Range::notFound;
}
