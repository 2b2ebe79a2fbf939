/*
 * Pins the two codes to their numbers and checks how they are merged into a file's base
 * attributes.
 */
#include "documents/FileAttributesToWrite.h"

#include <gtest/gtest.h>

namespace {

TEST(FileAttributesToWriteTest, AddsTheCodesToTheBaseAttributes) {
    EXPECT_EQ(FileAttributesToWrite::creatorCode, 1414682190u);
    EXPECT_EQ(FileAttributesToWrite::typeCode, 1414682164u);
    const QVariantMap base{{QStringLiteral("NSFilePosixPermissions"), 0644},
                           {FileAttributesToWrite::creatorCodeKey, 7}};
    const QVariantMap expected{{QStringLiteral("NSFilePosixPermissions"), 0644},
                               {FileAttributesToWrite::creatorCodeKey, 1414682190u},
                               {FileAttributesToWrite::typeCodeKey, 1414682164u}};
    // The base's creator code 7 is replaced, while its permissions pass through.
    EXPECT_EQ(FileAttributesToWrite::make(base), expected);
    // Without base attributes, not even the codes are added.
    EXPECT_EQ(FileAttributesToWrite::make(std::nullopt), QVariantMap());
}

} // namespace
