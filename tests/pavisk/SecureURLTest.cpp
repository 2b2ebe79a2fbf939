/*
 * Saves a folder's URL in a settings file inside a temporary folder, reads it back by key, and
 * checks what is refused on either way.
 */
#include "pavisk/SecureURL.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SecureURL, KeepsThePlainPathUnderItsKey) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("settings.json"));
    const QUrl url = QUrl::fromLocalFile(folder.path());

    EXPECT_TRUE(SecureURL(url).saveBookmark("Folder", defaults));
    const std::optional<SecureURL> stored = SecureURL::fromKey("Folder", defaults);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->url(), url);

    EXPECT_FALSE(SecureURL(QUrl("https://example.org/")).saveBookmark("Web", defaults));
    // A refused save must also leave its key unset.
    EXPECT_FALSE(defaults.objectForKey("Web").isValid());
}

TEST(SecureURL, RejectsWhatIsNoUsablePath) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("settings.json"));
    defaults.setInteger(3, "Number");
    defaults.setString("relative/path", "Relative");
    defaults.setString(folder.filePath("gone"), "Gone");
    // The keys stand for a missing entry, a value of the wrong type, a relative path and an
    // absolute path where nothing exists.
    for (const char *key : {"Absent", "Number", "Relative", "Gone"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(SecureURL::fromKey(key, defaults));
    }
}
