/*
 * Checks which symbolic links StateFolder::make accepts on the way to the drafts folder, and that
 * DraftFile::make follows the same verdict. The fixture points XDG_STATE_HOME at a temporary
 * folder before each test and restores the saved value afterwards, since the environment is shared
 * by the whole process. One test follows an accepted link through to a draft's bytes on disk. The
 * other runs a table of refused links and compares the reason given for each.
 */
#include "platform/files/StateFolder.h"

#include "FilesTestFolder.h"
#include "platform/files/DraftFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class StateFolderTest : public ::testing::Test {
public:
    void SetUp() override {
        m_state = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_folder.path("state")));
        ASSERT_TRUE(QDir().mkpath(m_folder.path("state")));
    }
    void TearDown() override { qputenv("XDG_STATE_HOME", m_state); }

    // The state folder as a link to `target`.
    void linkStateFolderTo(const QString &target) const {
        // Fails if the name is already taken, since symlink never replaces an entry. A caller that
        // links twice must clear the state folder in between.
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(m_folder.path("state/Tervane")).constData()),
                  0);
    }
    static void makeFolder(const QString &path, mode_t mode) {
        ASSERT_TRUE(QDir().mkpath(path));
        // The mode is set separately because the umask narrows what mkpath creates: with a umask
        // of 022, a folder meant to be 0777 would come out as 0755.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }

    // Public, like the helpers above, because the table's lambdas reach it through a
    // StateFolderTest reference, which protected access would not allow from a test's own class.
    FilesTestFolder m_folder;

private:
    QByteArray m_state;
};

// As dotfile managers leave it: the link is followed, and drafts go where it points.
TEST_F(StateFolderTest, ALinkToAPrivateFolderOfTheUserIsFollowed) {
    makeFolder(m_folder.path("dotfiles/state"), 0755);
    linkStateFolderTo(m_folder.path("dotfiles/state"));
    const FileResult<QString> made = StateFolder::make(QStringLiteral("Drafts"));
    ASSERT_TRUE(made) << made.error().message().toStdString();
    const std::shared_ptr<DraftFile> draft = DraftFile::make().value();
    ASSERT_EQ(draft->write("kept"), std::nullopt);
    EXPECT_EQ(FilesTestFolder::contents(m_folder.path("dotfiles/state/Drafts/") + draft->name()),
              QByteArray("kept"));
    // Narrowed to its owner, as a folder of its own is.
    EXPECT_EQ(FilesTestFolder::statOf(m_folder.path("dotfiles/state")).st_mode & 0777, 0700u);
    draft->discard();
}

TEST_F(StateFolderTest, AnyOtherLinkIsRefusedWithItsReason) {
    const struct {
        const char *name;
        std::function<void(StateFolderTest &)> prepare;
        const char *reason;
    } table[] = {
        {"to a folder others may write",
         [](StateFolderTest &test) {
             makeFolder(test.m_folder.path("shared"), 0777);
             test.linkStateFolderTo(test.m_folder.path("shared"));
         },
         "A link to a folder that others may write"},
        {"to another user's folder",
         [](StateFolderTest &test) {
             makeFolder(test.m_folder.path("theirs"), 0700);
             // Only root may give a folder away (as CI runs); others skip this row.
             ASSERT_EQ(::chown(QFile::encodeName(test.m_folder.path("theirs")).constData(), 65534, 65534), 0);
             test.linkStateFolderTo(test.m_folder.path("theirs"));
         },
         "Not a folder of this user"},
        {"to a file", [](StateFolderTest &test) { test.linkStateFolderTo(test.m_folder.write("file", "x")); },
         "Not a folder of this user"},
        {"dangling", [](StateFolderTest &test) { test.linkStateFolderTo(test.m_folder.path("nowhere")); },
         "No such file or directory"},
        {"inside the state folder",
         [](StateFolderTest &test) {
             // Here the state folder is real and only Drafts is a link. Its target is private to
             // the user, so the link itself is the only ground for refusal.
             makeFolder(test.m_folder.path("state/Tervane"), 0700);
             makeFolder(test.m_folder.path("elsewhere"), 0700);
             ASSERT_EQ(::symlink(QFile::encodeName(test.m_folder.path("elsewhere")).constData(),
                                 QFile::encodeName(test.m_folder.path("state/Tervane/Drafts")).constData()),
                       0);
         },
         "A link, not a folder"},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        // Clears the previous row's link so that the next symlink call finds the name free.
        // Targets lie outside this folder and stay, which is why each row uses its own target
        // name.
        QDir(m_folder.path("state")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_folder.path("state")));
        // Checked before prepare, whose chown would otherwise fail the test for an ordinary user.
        if (std::string(row.name) == "to another user's folder" && ::geteuid() != 0)
            continue;
        row.prepare(*this);
        const FileResult<QString> made = StateFolder::make(QStringLiteral("Drafts"));
        ASSERT_FALSE(made);
        EXPECT_EQ(made.error().reason(), QString::fromUtf8(row.reason));
        // Crash protection is off, not misplaced.
        EXPECT_FALSE(DraftFile::make());
    }
}

} // namespace
