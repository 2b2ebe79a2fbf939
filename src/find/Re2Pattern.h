#pragma once

#include "platform/core/Range.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace re2 {
class RE2;
}

// A regular expression of the find window run by RE2's automaton instead of ICU's backtracking
// matcher, where the two provably find the same matches: the pattern is of a grammar whose every
// part means the same in both (ASCII literals and classes, \w \d \s \b and their negations, '.',
// ^ and $ at lines, groups, alternation, greedy and lazy repeats; no back reference, look-around,
// Unicode property or flag), and the text is ASCII without CR, vertical tab or form feed, so that
// ICU's Unicode classes and its line ends reduce to RE2's. Case is ignored as ICU ignores it only
// for such a text. Byte offsets are then UTF-16 offsets. Thread-safe once made.
class Re2Pattern {
public:
    // None when the pattern is not of that grammar or RE2 cannot compile it.
    static std::shared_ptr<const Re2Pattern> make(const QString &pattern, bool ignoreCase);
    ~Re2Pattern();
    Re2Pattern(const Re2Pattern &) = delete;
    Re2Pattern &operator=(const Re2Pattern &) = delete;

    // True for a text this pattern may search with ICU's results. ICU's ^ never matches at the end
    // of a text that ends with a line break, RE2's does: a pattern with ^ then leaves such a text
    // to ICU.
    bool suits(const QByteArray &text) const;
    // The matches in `text` (one that suits), in order, none overlapping, an empty match followed
    // by a search one character on, as ICU's find-next gives them; none when cancelled.
    std::optional<std::vector<Range>> matches(const QByteArray &text, const std::function<bool()> &cancelled) const;

    // Whether the pattern is of the grammar, without compiling it; `caret` tells whether it holds
    // a ^ outside its classes.
    static bool isOfSharedGrammar(const QString &pattern, bool *caret = nullptr);

private:
    Re2Pattern(std::unique_ptr<re2::RE2> regex, bool hasCaret);
    std::unique_ptr<re2::RE2> m_regex;
    bool m_hasCaret;
};
