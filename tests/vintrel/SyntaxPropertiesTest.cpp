/*
 * Checks that the function patterns of the syntax types compile as ICU regular expressions and
 * that a number of types report the right line comment marker.
 */
#include "vintrel/SyntaxProperties.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <unicode/regex.h>

namespace {

SyntaxType named(const char *rawValue) {
    const auto type = SyntaxType::fromRawValue(QString::fromLatin1(rawValue));
    EXPECT_NE(type, std::nullopt) << rawValue;
    // An unknown name has already failed the test above; going on with the plain type lets the
    // remaining rows run instead of throwing.
    return type.value_or(SyntaxType::plain);
}

std::unique_ptr<icu::RegexPattern> compile(const QString &pattern, UErrorCode &status) {
    // QString and ICU both store UTF-16, so the units can be read as they are, with the length
    // given in units and not in characters.
    const icu::UnicodeString source(reinterpret_cast<const UChar *>(pattern.utf16()),
                                    int32_t(pattern.size()));
    UParseError parseError;
    // ICU hands the new pattern to the caller, so it is owned here at once. On failure the reason
    // is in status, which the caller has to look at.
    return std::unique_ptr<icu::RegexPattern>(
        icu::RegexPattern::compile(source, UREGEX_MULTILINE, parseError, status));
}

} // namespace

TEST(SyntaxProperties, EveryFunctionPatternCompiles) {
    for (const SyntaxType type : SyntaxType::allCases()) {
        const SyntaxProperties properties = SyntaxProperties::forType(type);
        if (properties.functionPattern().isEmpty())
            continue;
        SCOPED_TRACE(type.rawValue().toStdString());
        // ICU calls return early when the status passed in already holds a failure, so each type
        // starts with a fresh one.
        UErrorCode status = U_ZERO_ERROR;
        compile(properties.functionPattern(), status);
        EXPECT_FALSE(U_FAILURE(status)) << u_errorName(status);
    }
}

TEST(SyntaxProperties, CommentStringIsTheLineCommentMarker) {
    const struct {
        const char *rawValue;
        const char *comment;
    } cases[] = {
        {"C++", "//"}, {"Python", "#"}, {"Shell script", "#"}, {"PHP", "//"},      {"SQL", "--"},
        {"Lua", "--"}, {"HTML", ""},    {"CSS", ""},           {"Plain text", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rawValue);
        EXPECT_EQ(SyntaxProperties::forType(named(c.rawValue)).commentString(),
                  QString::fromLatin1(c.comment));
    }
}
