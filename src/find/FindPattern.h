#pragma once

#include <QString>
#include <memory>

struct URegularExpression;

// What find and replace look for: a literal string or a regular expression (^ and $ at every line,
// optionally ignoring case), compiled once per search. A case-sensitive literal is matched by a
// unit scan of our own; everything else runs on ICU, whose matchers are cloned from the one
// compiled here, one per thread.
class FindPattern {
public:
    // None when a regular expression does not compile.
    static std::shared_ptr<const FindPattern> make(const QString &string, bool regularExpression,
                                                   bool ignoreCase);
    FindPattern(const FindPattern &) = delete;
    FindPattern &operator=(const FindPattern &) = delete;
    ~FindPattern();

    const QString &string() const noexcept { return m_string; }
    bool isRegularExpression() const noexcept { return m_regularExpression; }
    // True for the literal, case-sensitive search that needs no ICU matcher.
    bool isPlainScan() const noexcept { return !m_regex; }
    // A matcher of its own for one thread; the caller closes it. None for a plain scan.
    URegularExpression *cloneMatcher() const;

private:
    FindPattern(const QString &string, bool regularExpression, URegularExpression *regex)
        : m_string(string)
        , m_regularExpression(regularExpression)
        , m_regex(regex) {}

    QString m_string;
    bool m_regularExpression;
    URegularExpression *m_regex;
};
