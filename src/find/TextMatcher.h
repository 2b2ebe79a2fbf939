#pragma once

#include "find/FindPattern.h"
#include "platform/core/Range.h"
#include "platform/text/TextSnapshot.h"

#include <functional>
#include <memory>
#include <vector>

struct URegularExpression;

// One match: its range and, when asked for, the ranges of its capture groups (groups[0] is the
// match; a group that took no part is not found).
struct TextMatch {
    Range range;
    std::vector<Range> groups;
};

// Finds the matches of a pattern in a text, in text order and never overlapping. One matcher per
// thread. `cancelled` is asked between matches, inside a long literal scan and while ICU works on
// a single long match, so a runaway expression stops when the search is cancelled.
class TextMatcher {
public:
    using Visit = std::function<bool(const TextMatch &)>;
    using Cancelled = std::function<bool()>;

    explicit TextMatcher(std::shared_ptr<const FindPattern> pattern);
    TextMatcher(const TextMatcher &) = delete;
    TextMatcher &operator=(const TextMatcher &) = delete;
    ~TextMatcher();

    const FindPattern &pattern() const noexcept { return *m_pattern; }

    // Calls visit for every match inside `range` until it returns false. The range bounds the
    // regular expression as a region with anchoring bounds (^ matches at its start). False when
    // cancelled.
    bool enumerateMatches(const TextSnapshot &text, Range range, bool withGroups, const Cancelled &cancelled,
                          const Visit &visit);

private:
    bool scanPlain(const TextSnapshot &text, Range range, const Cancelled &cancelled, const Visit &visit);
    bool runRegex(const TextSnapshot &text, Range range, bool withGroups, const Cancelled &cancelled,
                  const Visit &visit);

    // Texts up to this many units are copied into one piece for ICU, longer ones read in place.
    static constexpr qint64 contiguousLimit = qint64(128) << 20;

    std::shared_ptr<const FindPattern> m_pattern;
    std::unique_ptr<char16_t[]> m_contiguous; // reused from one text to the next
    qint64 m_contiguousCapacity = 0;
    URegularExpression *m_regex = nullptr;
    // The needle's unit that the scan looks for first: the one likely rarest in text.
    int m_probeIndex = 0;
};
