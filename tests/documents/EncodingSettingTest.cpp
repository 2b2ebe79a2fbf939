/*
 * Runs a table of stored numbers, usable as encodings or not, through both functions of the
 * encoding setting.
 */
#include "documents/EncodingSetting.h"

#include <gtest/gtest.h>

namespace {

TEST(EncodingSettingTest, OnlyNumbersThatFitAreEncodings) {
    const struct {
        qint64 value;
        Encoding fromSetting;
        // For 0, -1 and 2^32 the setting gives none, but the initial encoding falls back to UTF-8.
        Encoding initialWhenAlwaysOn;
    } cases[] = {
        {5, Encodings::isoLatin1, Encodings::isoLatin1},
        {qint64(Encodings::utf16LittleEndian), Encodings::utf16LittleEndian, Encodings::utf16LittleEndian},
        {0, Encodings::none, Encodings::utf8},
        {-1, Encodings::none, Encodings::utf8},
        {qint64(1) << 32, Encodings::none, Encodings::utf8},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(EncodingSetting::fromSetting(row.value), row.fromSetting);
        EXPECT_EQ(EncodingSetting::initial(true, row.value), row.initialWhenAlwaysOn);
        // Switched off, even the usable 5 gives UTF-8.
        EXPECT_EQ(EncodingSetting::initial(false, row.value), Encodings::utf8);
    }
}

} // namespace
