/*
 * Decides from one typed character and the one before it what to insert, trying the dash rule
 * first, then the two quote rules, and otherwise handing the text back.
 */
#include "platform/text/TypingSubstitution.h"

namespace {
// A quote opens after nothing, blanks and opening punctuation; it closes after anything else.
bool opensAfter(QChar before) {
    return before.isNull() || before.isSpace() ||
           QStringLiteral("([{<\u2014\u2013\u201C\u2018").contains(before);
}
} // namespace

TypingSubstitution::Result TypingSubstitution::apply(const QString &typed, QChar before, bool dashes,
                                                     bool quotes) {
    // Empty text or more than one UTF-16 unit passes through as it is, which also keeps front()
    // off an empty string.
    if (typed.size() != 1)
        return {typed, 0};
    const QChar c = typed.front();
    if (dashes && c == QLatin1Char('-') && before == QLatin1Char('-'))
        return {QStringLiteral("\u2014"), 1};
    if (quotes && c == QLatin1Char('"'))
        return {opensAfter(before) ? QStringLiteral("\u201C") : QStringLiteral("\u201D"), 0};
    if (quotes && c == QLatin1Char('\''))
        return {opensAfter(before) ? QStringLiteral("\u2018") : QStringLiteral("\u2019"), 0};
    return {typed, 0};
}
