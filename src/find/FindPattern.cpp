/*
 * Compiles a search string once into an ICU regex and hands out clones of it; a null regex marks
 * the case-sensitive literal, which needs none.
 */
#include "find/FindPattern.h"

#include <unicode/uregex.h>

std::shared_ptr<const FindPattern> FindPattern::make(const QString &string, bool regularExpression,
                                                     bool ignoreCase) {
    if (!regularExpression && !ignoreCase)
        return std::shared_ptr<const FindPattern>(new FindPattern(string, false, nullptr));
    // UREGEX_LITERAL makes ICU take metacharacters as plain text, so an ignore-case search for a.b
    // matches A.B but not axb.
    uint32_t flags = regularExpression ? UREGEX_MULTILINE : UREGEX_LITERAL;
    if (ignoreCase)
        flags |= UREGEX_CASE_INSENSITIVE;
    UErrorCode status = U_ZERO_ERROR;
    URegularExpression *regex = uregex_open(reinterpret_cast<const UChar *>(string.utf16()),
                                            int32_t(string.size()), flags, nullptr, &status);
    if (U_FAILURE(status)) {
        if (regex)
            uregex_close(regex);
        return nullptr;
    }
    return std::shared_ptr<const FindPattern>(new FindPattern(string, regularExpression, regex));
}

FindPattern::~FindPattern() {
    if (m_regex)
        uregex_close(m_regex);
}

// Null also when cloning fails, so a caller must check the result even if isPlainScan() is false.
URegularExpression *FindPattern::cloneMatcher() const {
    if (!m_regex)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    URegularExpression *clone = uregex_clone(m_regex, &status);
    return U_SUCCESS(status) ? clone : nullptr;
}
