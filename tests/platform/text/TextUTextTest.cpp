/*
 * Opens a TextSnapshot as a UText and checks the native indexes that ICU's regex matcher, its
 * character break iterator and the utext functions give back. Two tests share a 4096-unit text
 * whose two appended pieces cut an emoji's surrogate pair; the third edits a short buffer after
 * opening it. Indexes count UTF-16 units, so the emoji takes two.
 */
#include "platform/text/TextUText.h"

#include "platform/text/TextBuffer.h"

#include <gtest/gtest.h>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/regex.h>

namespace {

// A text whose chunk boundary at 2048 splits a surrogate pair: appended pieces keep their boundary.
TextBuffer splitPairText() {
    // U+1F600 is D83D DE00 in UTF-16: the high half is unit 2047, the last of head, and the low
    // half is unit 2048, the first of tail.
    QString head(2048, u'a');
    head[2047] = QChar(0xD83D);
    QString tail(2048, u'a');
    tail[0] = QChar(0xDE00);
    // The index is the offset in the whole text less the length of head, so the single b stands at
    // 4000.
    tail[4000 - 2048] = u'b';
    TextBuffer text;
    text.append(head);
    text.append(tail);
    return text;
}

// Gives the start of each match. The matcher is made without input and then reset onto the UText,
// which must outlive it; the order of the locals sees to that.
std::vector<qint64> matches(const TextSnapshot &text, const QString &pattern) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        icu::UnicodeString(reinterpret_cast<const UChar *>(pattern.utf16()), pattern.size()), 0, status));
    icu::LocalUTextPointer utext(TextUText::open(nullptr, text, &status));
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(status));
    matcher->reset(utext.getAlias());
    std::vector<qint64> found;
    while (matcher->find(status) && U_SUCCESS(status))
        found.push_back(matcher->start64(status));
    // find() returns false at the end of the text and on an error alike, so the status tells them
    // apart.
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return found;
}

} // namespace

TEST(TextUTextTest, RegexRunsOverChunksAndSplitSurrogatePairs) {
    const TextBuffer text = splitPairText();
    EXPECT_EQ(matches(text, QStringLiteral("\\x{1F600}")), std::vector<qint64>{2047});
    EXPECT_EQ(matches(text, QStringLiteral("a\\x{1F600}a")), std::vector<qint64>{2046});
    EXPECT_EQ(matches(text, QStringLiteral("b")), std::vector<qint64>{4000});
    // The lookbehind has to step back from 2049 over both halves, and so over the seam.
    EXPECT_EQ(matches(text, QStringLiteral("(?<=\\x{1F600})a")), std::vector<qint64>{2049});
}

TEST(TextUTextTest, BreakIteratorCountsCharactersBothWays) {
    const TextBuffer text = splitPairText();
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUTextPointer utext(TextUText::open(nullptr, text, &status));
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    characters->setText(utext.getAlias(), status);
    ASSERT_TRUE(U_SUCCESS(status));
    int forward = 0;
    for (int32_t b = characters->first(); characters->next() != icu::BreakIterator::DONE;)
        ++forward, (void)b;
    int backward = 0;
    for (characters->last(); characters->previous() != icu::BreakIterator::DONE;)
        ++backward;
    // 4094 single units and one pair make 4095 characters; halves counted apart would give 4096.
    EXPECT_EQ(forward, 4095);
    EXPECT_EQ(backward, 4095);
    EXPECT_EQ(characters->following(2047), 2049);
    EXPECT_EQ(characters->preceding(2049), 2047);
}

TEST(TextUTextTest, ExtractCopiesAndKeepsTheSnapshot) {
    TextBuffer text(QStringLiteral("hello world"));
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUTextPointer utext(TextUText::open(nullptr, text, &status));
    // Edited after the open: the lower-case h read below comes from the text as it was.
    text.replace(Range(0, 5), QStringLiteral("HELLO"));
    UChar out[8];
    EXPECT_EQ(utext_extract(utext.getAlias(), 6, 11, out, 8, &status), 5);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(out)), QStringLiteral("world"));
    // Eleven units do not fit into eight, so the call returns the length needed and reports the
    // overflow.
    EXPECT_EQ(utext_extract(utext.getAlias(), 0, 11, out, 8, &status), 11);
    EXPECT_EQ(status, U_BUFFER_OVERFLOW_ERROR);
    status = U_ZERO_ERROR;
    EXPECT_EQ(utext_char32At(utext.getAlias(), 0), UChar32(u'h'));
    EXPECT_EQ(utext_nativeLength(utext.getAlias()), 11);
}
