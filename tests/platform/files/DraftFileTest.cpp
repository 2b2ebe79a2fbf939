#include "platform/files/DraftFile.h"

#include "FilesTestFolder.h"
#include "platform/files/SafeSaver.h"
#include "platform/files/StateFolder.h"

#include <QDateTime>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Points $XDG_STATE_HOME into a test folder, and back afterwards.
class DraftFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_state = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_folder.path("state")));
    }
    void TearDown() override { qputenv("XDG_STATE_HOME", m_state); }

    static unsigned modeOf(const QString &path) { return FilesTestFolder::statOf(path).st_mode & 0777; }

    FilesTestFolder m_folder;

private:
    QByteArray m_state;
};

TEST_F(DraftFileTest, ADraftIsPrivateInAPrivateFolderAndGoesForGoodWhenDiscarded) {
    // A state folder someone made readable to others is narrowed to its owner.
    ASSERT_TRUE(QDir().mkpath(m_folder.path("state/Tervane")));
    ::chmod(QFile::encodeName(m_folder.path("state/Tervane")).constData(), 0755);

    FileResult<std::shared_ptr<DraftFile>> made = DraftFile::make();
    ASSERT_TRUE(made) << made.error().message().toStdString();
    const std::shared_ptr<DraftFile> draft = made.value();
    EXPECT_EQ(QFileInfo(draft->path()).absolutePath(), m_folder.path("state/Tervane/Drafts"));
    EXPECT_FALSE(QFileInfo::exists(draft->path()));

    ASSERT_EQ(draft->write("first"), std::nullopt);
    ASSERT_EQ(draft->write("second"), std::nullopt);
    EXPECT_EQ(FilesTestFolder::contents(draft->path()), QByteArray("second"));
    EXPECT_EQ(modeOf(draft->path()), 0600u);
    EXPECT_EQ(modeOf(m_folder.path("state/Tervane/Drafts")), 0700u);
    EXPECT_EQ(modeOf(m_folder.path("state/Tervane")), 0700u);
    // In use by its document: nobody else takes it up.
    EXPECT_EQ(DraftFile::named(draft->name()), nullptr);

    // A write queued before the document was saved or closed comes too late to bring it back.
    draft->discard();
    EXPECT_FALSE(QFileInfo::exists(draft->path()));
    EXPECT_EQ(draft->write("late"), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(draft->path()));
    EXPECT_EQ(DraftFile::named(draft->name()), nullptr);
}

TEST_F(DraftFileTest, ADraftDiscardedWhileItIsWrittenIsRemovedByTheWrite) {
    const std::shared_ptr<DraftFile> draft = DraftFile::make().value();
    ASSERT_EQ(draft->write("before"), std::nullopt);
    // The document is saved or closed on the main thread as the next draft is being written.
    SafeSaver::setStageObserver([&](SafeSaver::Stage stage) {
        if (stage == SafeSaver::Stage::temporaryWritten)
            draft->discard();
    });
    EXPECT_EQ(draft->write("during"), std::nullopt);
    SafeSaver::setStageObserver({});
    EXPECT_TRUE(draft->isDiscarded());
    EXPECT_FALSE(QFileInfo::exists(draft->path()));
}

TEST_F(DraftFileTest, OnlyDraftsAreFoundAndNamesFromOutsideStayInTheFolder) {
    // Left by a run that ended: their draft objects are gone, the files are not.
    std::vector<QString> made;
    for (const char *text : {"old", "new"}) {
        const std::shared_ptr<DraftFile> draft = DraftFile::make().value();
        ASSERT_EQ(draft->write(text), std::nullopt);
        made.push_back(draft->name());
        // Distinct dates: the oldest comes first.
        QFile file(draft->path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(qint64(made.size()) * 10),
                         QFileDevice::FileModificationTime);
    }
    // A save that never finished, and what else may lie there.
    m_folder.write("state/Tervane/Drafts/.tervane-save-0123", "half");
    m_folder.write("state/Tervane/Drafts/notes.txt", "other");
    m_folder.write("state/Tervane/secret", "outside");

    std::vector<QString> found;
    for (const std::shared_ptr<DraftFile> &draft : DraftFile::all())
        found.push_back(draft->name());
    EXPECT_EQ(found, made);

    for (const QString &name :
         {QStringLiteral("../secret"), QStringLiteral("notes.txt"), QStringLiteral(".tervane-save-0123"),
          made[0] + QStringLiteral("/"), QStringLiteral("draft-") + QString(32, QLatin1Char('0')), QString()})
        EXPECT_EQ(DraftFile::named(name), nullptr) << name.toStdString();
}

// Whoever can write the drafts folder may plant links under draft names: none is opened as a
// draft, and a draft's write replaces whatever stands under its name.
TEST_F(DraftFileTest, LinksUnderDraftNamesAreNeitherTakenUpNorWrittenThrough) {
    const QString victim = m_folder.write("victim.txt", "victim");
    ASSERT_TRUE(DraftFile::make()); // makes the folder
    const QString drafts = m_folder.path("state/Tervane/Drafts/");
    const QString symbolic = QStringLiteral("draft-") + QString(32, QLatin1Char('a'));
    const QString hard = QStringLiteral("draft-") + QString(32, QLatin1Char('b'));
    ASSERT_EQ(
        ::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(drafts + symbolic).constData()),
        0);
    ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(drafts + hard).constData()), 0);
    EXPECT_TRUE(DraftFile::all().empty());
    EXPECT_EQ(DraftFile::named(symbolic), nullptr);
    EXPECT_EQ(DraftFile::named(hard), nullptr);

    // A link planted under the name of a draft in use.
    const std::shared_ptr<DraftFile> draft = DraftFile::make().value();
    ASSERT_EQ(draft->write("first"), std::nullopt);
    ASSERT_EQ(::unlink(QFile::encodeName(draft->path()).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(draft->path()).constData()),
              0);
    ASSERT_EQ(draft->write("second"), std::nullopt);
    EXPECT_EQ(FilesTestFolder::contents(victim), QByteArray("victim"));
    EXPECT_TRUE(S_ISREG(FilesTestFolder::statOf(draft->path()).st_mode));
    EXPECT_EQ(FilesTestFolder::contents(draft->path()), QByteArray("second"));
    draft->discard();
}

TEST_F(DraftFileTest, TheDraftsOfARunningInstanceAreLeftToItAndComeBackOnceItIsKilled) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another instance with an untitled document, its draft written.
        const FileResult<std::shared_ptr<DraftFile>> made = DraftFile::make();
        const bool written = made && made.value()->write("theirs") == std::nullopt;
        const QByteArray name = written ? made.value()->name().toLatin1() : QByteArray();
        if (::write(ready[1], name.constData(), size_t(name.size())) < 0)
            ::_exit(1);
        ::close(ready[1]);
        for (;;)
            ::pause(); // until killed
    }
    ::close(ready[1]);
    char buffer[64] = {};
    const ssize_t got = ::read(ready[0], buffer, sizeof buffer - 1);
    ::close(ready[0]);
    const QString name = QString::fromLatin1(buffer, int(qMax<ssize_t>(got, 0)));

    // Taking it up would give two documents one draft: a close in either removes the other's.
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(DraftFile::all().empty());
    EXPECT_EQ(DraftFile::named(name), nullptr);

    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::vector<std::shared_ptr<DraftFile>> left = DraftFile::all();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front()->name(), name);
    EXPECT_EQ(FilesTestFolder::contents(left.front()->path()), QByteArray("theirs"));
    // Held now by this run: a second look does not find it again.
    EXPECT_EQ(DraftFile::named(name), nullptr);
    left.front()->discard();
    EXPECT_EQ(QDir(m_folder.path("state/Tervane/Drafts")).entryList(QDir::Files | QDir::Hidden),
              QStringList());
}

} // namespace
