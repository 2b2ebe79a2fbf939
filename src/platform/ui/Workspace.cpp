/*
 * Hands URLs, files and mail links to the desktop by starting programs or calling the file manager
 * over the session bus, and reports the outcome through a callback. openURL is the common
 * fallback: revealing files and composing mail end there when the file manager or xdg-email cannot
 * be used. selectFile and composeMail return false without calling the callback; after true, the
 * outcome comes through it. The deferred answers need a running event loop.
 */
#include "platform/ui/Workspace.h"

#include "platform/core/Localized.h"
#include "platform/ui/Alert.h"
#include "platform/ui/DesktopEntry.h"
#include "platform/ui/Window.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

namespace {
// The answer comes in a later turn, as it would from the handler.
void tell(const Workspace::Opened &opened, bool answer) {
    if (opened)
        QTimer::singleShot(0, [opened, answer] { opened(answer); });
}

// Runs `program` with `arguments` and tells whether it ended well. The handler it starts may run
// as long as it likes: the process stays, parentless, until it ends.
void runTelling(const QString &program, const QStringList &arguments, const Workspace::Opened &opened) {
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    // With the null device on all three channels the handler cannot wait for input, and its output
    // does not pile up in QProcess's buffers while it runs.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, opened](int code, QProcess::ExitStatus status) {
                         if (opened)
                             opened(status == QProcess::NormalExit && code == 0);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, opened](QProcess::ProcessError error) {
                         // After a crash QProcess also emits finished, which gives the answer;
                         // only a failed start has no finished signal, so answering other errors
                         // here would answer twice.
                         if (error != QProcess::FailedToStart)
                             return;
                         if (opened)
                             opened(false);
                         process->deleteLater();
                     });
    process->start();
}
} // namespace

void Workspace::openURL(const QUrl &url, Opened opened) {
    if (!url.isValid()) {
        tell(opened, false);
        return;
    }
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        tell(opened, QDesktopServices::openUrl(url));
        return;
    }
    // Full encoding keeps the argument plain ASCII: a file named "a b" is passed as "a%20b".
    runTelling(xdgOpen, {url.toString(QUrl::FullyEncoded)}, opened);
}

Workspace::Opened Workspace::alertingFailure(const QString &what, Window *window) {
    // The answer may come after the window is gone; the guarded pointer is then null and the alert
    // gets no parent.
    QPointer<Window> parent(window);
    return [what, parent](bool opened) {
        if (opened)
            return;
        auto *alert = new Alert;
        alert->setMessageText(LFString(LString("“%@” could not be opened."), what));
        alert->setInformativeText(LString("No application on this computer is set up to open it."));
        alert->addButtonWithTitle(LString("OK"));
        alert->beginSheetModalForWindow(parent, [](int) {});
    };
}

void Workspace::activateFileViewerSelectingURLs(const QList<QUrl> &urls, Opened opened) {
    QStringList uris;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            uris.append(url.toString(QUrl::FullyEncoded));
    if (uris.isEmpty()) {
        tell(opened, false);
        return;
    }
    // Runs at once without a session bus, or later from the D-Bus reply; it captures this, so the
    // workspace must still exist by then.
    const auto openFolders = [this, urls, opened] {
        // The set opens a shared folder once: /a/x and /a/y both give /a. Each distinct folder is
        // a separate openURL call with the same callback.
        QSet<QString> folders;
        for (const QUrl &url : urls)
            if (url.isLocalFile())
                folders.insert(QFileInfo(url.toLocalFile()).absolutePath());
        for (const QString &folder : folders)
            openURL(QUrl::fromLocalFile(folder), opened);
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolders();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes an array of strings and then a startup id, so the order and types of these
    // two arguments matter.
    call << uris << QString();
    // Asynchronous, so a slow file manager does not block the interface; no reply within 5000 ms
    // counts as an error and leads to the folders.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, openFolders, opened](QDBusPendingCallWatcher *) {
                         if (watcher->isError())
                             openFolders();
                         else if (opened)
                             opened(true);
                         watcher->deleteLater();
                     });
}

bool Workspace::selectFile(const QString &path, const QString &, Opened opened) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // Made absolute first, because a file URL has no working directory to resolve a relative path
    // against.
    activateFileViewerSelectingURLs({QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())},
                                    std::move(opened));
    return true;
}

bool Workspace::openURLWithApplication(const QUrl &url, const QString &desktopId) {
    const std::optional<DesktopEntry> entry = DesktopEntry::find(desktopId);
    if (!entry || !url.isLocalFile())
        return false;
    const QStringList arguments = entry->execArguments({url});
    // The first element is the program and the rest its arguments; the emptiness test must come
    // before first(). True means the program started, not that it opened the file.
    return !arguments.isEmpty() && QProcess::startDetached(arguments.first(), arguments.mid(1));
}

bool Workspace::composeMail(const QUrl &mailto, Opened opened) {
    // QUrl keeps schemes in lower case, so a link written "MAILTO:" passes too.
    if (mailto.scheme() != QLatin1String("mailto"))
        return false;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        openURL(mailto, std::move(opened));
    else
        runTelling(program, {mailto.toString(QUrl::FullyEncoded)}, opened);
    return true;
}
