#include "platform/ui/Workspace.h"

#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

namespace {

class RecordingWorkspace final : public Workspace {
public:
    QList<QUrl> opened;
    void openURL(const QUrl &url, Opened) override { opened.append(url); }
};

// The desktop's handler is xdg-open; one of ours on PATH answers as we tell it.
class WorkspaceHandlerTest : public ::testing::Test {
protected:
    WorkspaceHandlerTest()
        : m_path(qgetenv("PATH")) {
        // PATH is replaced, not extended, so no real xdg-open can be found. The script survives
        // this because it names /bin/sh in full and otherwise uses shell built-ins only.
        qputenv("PATH", folder.path().toLocal8Bit());
    }
    ~WorkspaceHandlerTest() override { qputenv("PATH", m_path); }

    // An xdg-open that records its argument and exits with `status`.
    void installHandler(int status) {
        QFile script(folder.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // QString::arg fills %1 and %2 but leaves printf's %s alone, as no digit follows it.
        // Without a trailing newline from printf, asked() can compare the exact bytes.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" >\"%1/asked\"\nexit %2\n")
                         .arg(folder.path())
                         .arg(status)
                         .toLocal8Bit());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    QByteArray asked() const {
        QFile file(folder.filePath(QStringLiteral("asked")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    Application application;

private:
    QByteArray m_path;
};

TEST_F(WorkspaceHandlerTest, TheHandlersAnswerIsTold) {
    const QUrl url(QStringLiteral("https://example.org/help?a=b c"));
    // Status 0 has to be told as opened and 3 as failed. The second pass overwrites both the
    // script and the record left by the first.
    for (const auto &[status, expected] : {std::pair{0, true}, std::pair{3, false}}) {
        SCOPED_TRACE(status);
        installHandler(status);
        std::optional<bool> told;
        Workspace().openURL(url, [&told](bool opened) { told = opened; });
        EXPECT_FALSE(told) << "never inside the call";
        ASSERT_TRUE(turnUntil([&] { return told.has_value(); }));
        EXPECT_EQ(*told, expected);
        EXPECT_EQ(asked(), QByteArray("https://example.org/help?a=b%20c"));
    }
}

TEST_F(WorkspaceHandlerTest, WhatNothingOpensIsNamedInAnAlert) {
    installHandler(4);
    const QString folderPath = QStringLiteral("/docs/reports");
    Workspace().openURL(QUrl::fromLocalFile(folderPath), Workspace::alertingFailure(folderPath));
    ASSERT_TRUE(turnUntil([] { return !Alert::presentedAlerts().empty(); }));
    Alert *alert = Alert::presentedAlerts().back();
    EXPECT_EQ(alert->messageText(), QStringLiteral("“/docs/reports” could not be opened."));
    // Dismisses the alert; the last check, that none is presented, depends on it.
    alert->pressButton(0);

    installHandler(0);
    bool answered = false;
    // Success leaves nothing to see, so the callback is wrapped: the flag shows that the answer
    // came, and only then does an empty alert list mean anything.
    Workspace().openURL(QUrl::fromLocalFile(folderPath), [&answered](bool opened) {
        answered = true;
        Workspace::alertingFailure(QStringLiteral("x"))(opened);
    });
    ASSERT_TRUE(turnUntil([&] { return answered; }));
    EXPECT_TRUE(Alert::presentedAlerts().empty());
}

// Stands in for the desktop's file manager on the test bus.
class FakeFileManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
public Q_SLOTS:
    // The bus finds this slot by its name and argument types, so both have to match the call
    // Workspace makes.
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
    // The object goes up before the name is claimed, so whoever sees the name can already reach
    // the object.
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    RecordingWorkspace workspace;
    workspace.activateFileViewerSelectingURLs(files);
    EXPECT_TRUE(turnUntil([&] { return !manager.shown.isEmpty(); }));
    EXPECT_EQ(manager.shown, (QStringList{"file:///docs/a.txt", "file:///docs/sub/b.txt"}));
    EXPECT_EQ(workspace.opened, QList<QUrl>{});

    // Gives the name back, since the next test needs a bus without a file manager.
    bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("files"));
}

TEST_F(WorkspaceBusTest, WithoutAFileManagerTheFoldersAreOpened) {
    RecordingWorkspace workspace;
    workspace.activateFileViewerSelectingURLs(files);
    EXPECT_TRUE(turnUntil([&] { return workspace.opened.size() == 2; }));
    // One file lies in each folder, giving /docs and /docs/sub; sorting keeps the order of opening
    // out of the check.
    std::sort(workspace.opened.begin(), workspace.opened.end());
    EXPECT_EQ(workspace.opened,
              (QList<QUrl>{QUrl::fromLocalFile("/docs"), QUrl::fromLocalFile("/docs/sub")}));
}

} // namespace

#include "WorkspaceTest.moc"
