#pragma once

#include "find/TextMatcher.h"

#include <QString>
#include <optional>

// The new text of one item: every match inside `range` replaced. A regular expression's matches
// take the expanded template, a literal's the replacement as typed. Only the part from the first
// match to the end of the last changes, so that part alone is handed back.
struct ItemReplacement {
    // The span of the old text that `text` replaces; empty and count 0 without a match.
    Range replaced;
    QString text;
    qint64 count = 0;

    static ItemReplacement make(const TextSnapshot &text, Range range, TextMatcher &matcher,
                                const QString &replacement);
};
