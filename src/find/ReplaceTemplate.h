#pragma once

#include "find/TextMatcher.h"

#include <QString>

// The replacement of a regular-expression replace. First one pass from left to right turns the
// escapes \n, \r and \t into a line feed, carriage return and tab, and steps over \\ so that the
// backslash after it starts nothing; then the template is expanded per match: $ and a group
// number (the longest that names a group, so $1 to $9 and beyond when the pattern has them) put
// that capture group in, a backslash makes the next character literal, anything else stands.
class ReplaceTemplate {
public:
    explicit ReplaceTemplate(const QString &replacement);

    const QString &templateString() const noexcept { return m_template; }
    QString expand(const TextSnapshot &text, const TextMatch &match) const;

private:
    QString m_template;
};
