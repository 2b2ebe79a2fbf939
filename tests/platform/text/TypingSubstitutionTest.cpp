/*
 * Feeds typed text to TypingSubstitution::apply, one table row at a time, and compares the whole
 * Result. The character before decides between opening and closing quotes, and whether a hyphen
 * completes an em dash.
 */
#include "platform/text/TypingSubstitution.h"

#include <gtest/gtest.h>

namespace {
struct SubstitutionCase {
    const char *name;
    QString typed;
    // A null QChar stands for no character before, as at the start of the text, where a quote
    // opens.
    QChar before;
    bool dashes;
    bool quotes;
    // The number is 1 in the em dash row alone, where the hyphen already before becomes part of
    // the dash.
    TypingSubstitution::Result expected;
};

TEST(TypingSubstitutionTest, DashesAndQuotesFollowTheCharacterBefore) {
    const SubstitutionCase cases[] = {
        {"second hyphen makes an em dash", "-", '-', true, false, {QStringLiteral("\u2014"), 1}},
        {"first hyphen stays", "-", 'a', true, false, {"-", 0}},
        {"dashes off", "-", '-', false, true, {"-", 0}},
        {"quote at the start opens", "\"", QChar(), false, true, {QStringLiteral("\u201C"), 0}},
        {"quote after a space opens", "\"", ' ', false, true, {QStringLiteral("\u201C"), 0}},
        {"quote after a word closes", "\"", 'd', false, true, {QStringLiteral("\u201D"), 0}},
        {"apostrophe in a word closes", "'", 'n', false, true, {QStringLiteral("\u2019"), 0}},
        {"single quote after a bracket opens", "'", '(', false, true, {QStringLiteral("\u2018"), 0}},
        {"quotes off", "\"", ' ', true, false, {"\"", 0}},
        {"longer text untouched", "--", '-', true, true, {"--", 0}},
    };
    for (const SubstitutionCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TypingSubstitution::apply(c.typed, c.before, c.dashes, c.quotes), c.expected);
    }
}
} // namespace
