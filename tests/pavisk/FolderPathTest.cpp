/*
 * Checks how a file's folder is shortened for display, with home as a tilde and the cloud folder
 * by its last name.
 */
#include "pavisk/FolderPath.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(FolderPath, ShowsHomeAsTildeAndCloudFolderByName) {
    const QString home = QDir::homePath();
    // The URL of Docs has no trailing slash to mark it as a directory, so the folder is really
    // created.
    QDir().mkpath(home + "/Docs");
    QFile(home + "/Docs/a.txt").open(QIODevice::WriteOnly);
    const QString cloud = home + "/Cloud/Documents";

    struct Case {
        const char *name;
        QUrl url;
        bool appendFileName;
        QString expected;
    };
    // The cloud folder lies inside home, yet its short form wins over the tilde. The sibling case
    // needs a match on whole path components: with home /h/u, the folder /h/ux must stay as it is.
    const Case cases[] = {
        {"file's folder", QUrl::fromLocalFile(home + "/Docs/a.txt"), false, "~/Docs"},
        {"with the file name", QUrl::fromLocalFile(home + "/Docs/a.txt"), true, "~/Docs/a.txt"},
        {"a directory is its own folder", QUrl::fromLocalFile(home + "/Docs"), false, "~/Docs"},
        {"file in home", QUrl::fromLocalFile(home + "/b.txt"), false, "~"},
        {"outside home", QUrl::fromLocalFile("/srv/x/y.txt"), false, "/srv/x"},
        {"a sibling sharing home's prefix", QUrl::fromLocalFile(home + "x/y.txt"), false, home + "x"},
        {"inside the cloud folder", QUrl::fromLocalFile(cloud + "/n/a.txt"), false, "Documents/n"},
        {"not a file", QUrl("https://example.org/a.txt"), true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FolderPath::localizedFolderPathToDisplay(c.url, cloud, c.appendFileName), c.expected);
    }
}
