/*
 * Builds the new text in one pass over the matches, copying the unchanged stretch before each
 * match and then adding its replacement.
 */
#include "find/ItemReplacement.h"

#include "find/ReplaceTemplate.h"

ItemReplacement ItemReplacement::make(const TextSnapshot &text, Range range, TextMatcher &matcher,
                                      const QString &replacement) {
    const bool expands = matcher.pattern().isRegularExpression();
    const ReplaceTemplate expander(expands ? replacement : QString());
    ItemReplacement result;
    qint64 copied = -1; // the end of the old text put in so far; -1 before the first match
    matcher.enumerateMatches(
        text, range, expands, [] { return false; },
        [&](const TextMatch &match) {
            if (copied < 0) {
                result.replaced.location = match.range.location;
                copied = match.range.location;
            }
            // Replacing b by X in "abcbd" adds "" and X, then "c" and X: "XcX" for the 3 units
            // from offset 1.
            result.text += text.substring(Range(copied, match.range.location - copied));
            result.text += expands ? expander.expand(text, match) : replacement;
            copied = match.range.end();
            ++result.count;
            return true;
        });
    // Without a match, copied is still -1 and the span stays as it was initialized.
    if (copied >= 0)
        result.replaced.length = copied - result.replaced.location;
    return result;
}
