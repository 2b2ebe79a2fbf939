#include "platform/ui/Workspace.h"

#include "support/QtPrinters.h"
#include "support/TurnPump.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class RecordingWorkspace final : public Workspace {
public:
    QList<QUrl> opened;
    bool openURL(const QUrl &url) override {
        opened.append(url);
        return true;
    }
};

// Stands in for the desktop's file manager on the test bus.
class FakeFileManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
public Q_SLOTS:
    void ShowItems(const QStringList &uris, const QString &) { shown = uris; }
};

// Runs under a private session bus (dbus-run-session, which the test set-up marks); skipped elsewhere.
class WorkspaceBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A real desktop's file manager would answer, and open windows.
        if (qEnvironmentVariableIsEmpty("TERVANE_PRIVATE_BUS") ||
            !QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "needs a private session bus";
    }
    const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/docs/a.txt")),
                            QUrl::fromLocalFile(QStringLiteral("/docs/sub/b.txt"))};
};

TEST_F(WorkspaceBusTest, RevealingAsksTheFileManagerToSelectTheFiles) {
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("files"));
    FakeFileManager manager;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    RecordingWorkspace workspace;
    workspace.activateFileViewerSelectingURLs(files);
    EXPECT_TRUE(turnUntil([&] { return !manager.shown.isEmpty(); }));
    EXPECT_EQ(manager.shown, (QStringList{"file:///docs/a.txt", "file:///docs/sub/b.txt"}));
    EXPECT_EQ(workspace.opened, QList<QUrl>{});

    bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("files"));
}

TEST_F(WorkspaceBusTest, WithoutAFileManagerTheFoldersAreOpened) {
    RecordingWorkspace workspace;
    workspace.activateFileViewerSelectingURLs(files);
    EXPECT_TRUE(turnUntil([&] { return workspace.opened.size() == 2; }));
    std::sort(workspace.opened.begin(), workspace.opened.end());
    EXPECT_EQ(workspace.opened,
              (QList<QUrl>{QUrl::fromLocalFile("/docs"), QUrl::fromLocalFile("/docs/sub")}));
}

} // namespace

#include "WorkspaceTest.moc"
