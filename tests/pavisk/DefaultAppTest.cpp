/*
 * Checks which application DefaultApp picks for a file and how it names it. The fixture points the
 * XDG variables at a temporary tree, the test fills that tree with association lists and desktop
 * files, and the lookups then read it. The variables must be set before the first lookup and are
 * put back afterwards.
 */
#include "pavisk/DefaultApp.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates the parent folders first, taking all of the path but its last section. A failed
// assertion leaves only this helper, not the calling test.
void write(const QString &path, const QByteArray &contents) {
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// Association and desktop files in a private XDG tree; the system's own are out of reach.
class DefaultAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        QMimeDatabase().mimeTypeForName("text/plain"); // the MIME database has found its files
        // The old values are read before the lines below overwrite them, so that TearDown can
        // restore them.
        for (const char *name :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP"})
            m_saved.append({name, qgetenv(name)});
        qputenv("XDG_CONFIG_HOME", m_root.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_root.filePath("data").toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", m_root.filePath("etc").toLocal8Bit());
        qputenv("XDG_DATA_DIRS", m_root.filePath("share").toLocal8Bit());
        // Desktop names are lowercased to form a file prefix, so "Test" selects
        // test-mimeapps.list.
        qputenv("XDG_CURRENT_DESKTOP", "Test:Other");
    }
    void TearDown() override {
        for (const auto &[name, value] : m_saved)
            qputenv(name, value);
    }
    QString path(const QString &relative) const { return m_root.filePath(relative); }

private:
    QTemporaryDir m_root;
    QList<std::pair<const char *, QByteArray>> m_saved;
};

} // namespace

TEST_F(DefaultAppTest, FollowsPrecedenceAncestorsAndFallbacks) {
    // No desktop file exists for missing.desktop, so the choice passes to the next one in the
    // list.
    write(path("config/mimeapps.list"),
          "[Default Applications]\ntext/plain=missing.desktop;editor.desktop\n");
    write(path("config/test-mimeapps.list"), "[Default Applications]\ntext/x-csrc=ide.desktop\n");
    // HTML has no default anywhere, which leaves this added association to supply the answer.
    write(path("etc/mimeapps.list"), "[Added Associations]\ntext/html=browser.desktop;\n");
    write(path("data/applications/editor.desktop"),
          "[Desktop Entry]\nName=Editor\nName[en]=Editor (English)\nExec=editor %f\n");
    write(path("data/applications/ide.desktop"), "[Desktop Entry]\nName=IDE\nHidden=true\n");
    write(path("share/applications/browser.desktop"), "[Desktop Entry]\nName=Browser\n");
    // A subfolder becomes part of the desktop file's ID with a dash: vendor/viewer.desktop is
    // vendor-viewer.desktop, the form the cache below uses.
    write(path("share/applications/vendor/viewer.desktop"), "[Desktop Entry]\nName=Viewer\n");
    write(path("share/applications/mimeinfo.cache"), "[MIME Cache]\nimage/png=vendor-viewer.desktop;\n");

    struct Case {
        const char *file;
        std::optional<QString> name;
        std::optional<QString> localizedName;
    };
    const Case cases[] = {
        {"a.txt", "editor.desktop", "Editor (English)"},
        {"a.c", "editor.desktop",
         "Editor (English)"}, // the hidden IDE does not count; text/plain is an ancestor
        {"a.html", "browser.desktop", "Browser"},
        {"a.png", "vendor-viewer.desktop", "Viewer"},
        {"a.zz-unknown", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QUrl url = QUrl::fromLocalFile(path(c.file));
        EXPECT_EQ(DefaultApp::name(url), c.name);
        EXPECT_EQ(DefaultApp::localizedName(url), c.localizedName);
    }
    // A URL that is not a local file has no answer, even though its name ends in .txt.
    EXPECT_EQ(DefaultApp::name(QUrl("https://example.org/a.txt")), std::nullopt);
}
