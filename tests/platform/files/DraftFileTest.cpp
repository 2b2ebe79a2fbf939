#include "platform/files/DraftFile.h"

#include "FilesTestFolder.h"
#include "platform/files/SafeSaver.h"
#include "platform/files/StateFolder.h"

#include <QDateTime>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    ASSERT_NE(DraftFile::named(draft->name()), nullptr);
    EXPECT_EQ(DraftFile::named(draft->name())->path(), draft->path());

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
    std::vector<std::shared_ptr<DraftFile>> made;
    for (const char *text : {"old", "new"}) {
        made.push_back(DraftFile::make().value());
        ASSERT_EQ(made.back()->write(text), std::nullopt);
        // Distinct dates: the oldest comes first.
        QFile file(made.back()->path());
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
    EXPECT_EQ(found, (std::vector<QString>{made[0]->name(), made[1]->name()}));

    for (const QString &name : {QStringLiteral("../secret"), QStringLiteral("notes.txt"),
                                QStringLiteral(".tervane-save-0123"), made[0]->name() + QStringLiteral("/"),
                                QStringLiteral("draft-") + QString(32, QLatin1Char('0')), QString()})
        EXPECT_EQ(DraftFile::named(name), nullptr) << name.toStdString();
}

} // namespace
