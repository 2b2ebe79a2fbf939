/*
 * Checks that converting an Error to a PlatformError keeps its domain, code and texts.
 */
#include "pavisk/Error.h"

#include <gtest/gtest.h>

TEST(Error, PlatformErrorCarriesBothTexts) {
    Error error(Error::Domain::document, Error::Code::cannotSaveDocument);
    EXPECT_FALSE(error.localizedDescription.isEmpty());
    // Both texts are replaced before the conversion, so the result must carry the fields' current
    // values, not the preset description checked above.
    error.localizedDescription = QStringLiteral("Couldn’t save document.");
    error.localizedRecoverySuggestion = QStringLiteral("Please try again.");
    const PlatformError platform = error.nsError();
    EXPECT_EQ(platform.domain(), QString("Tervane.Document"));
    EXPECT_EQ(platform.code(), 1);
    EXPECT_EQ(platform.localizedDescription(), error.localizedDescription);
    EXPECT_EQ(platform.localizedRecoverySuggestion(), error.localizedRecoverySuggestion);
    EXPECT_FALSE(platform.isUserCancelled());
}
