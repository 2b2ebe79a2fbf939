#include "platform/ui/Workspace.h"

#include "platform/ui/DesktopEntry.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

bool Workspace::openURL(const QUrl &url) {
    return url.isValid() && QDesktopServices::openUrl(url);
}

void Workspace::activateFileViewerSelectingURLs(const QList<QUrl> &urls) {
    QStringList uris;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            uris.append(url.toString(QUrl::FullyEncoded));
    if (uris.isEmpty())
        return;
    const auto openFolders = [this, urls] {
        QSet<QString> folders;
        for (const QUrl &url : urls)
            if (url.isLocalFile())
                folders.insert(QFileInfo(url.toLocalFile()).absolutePath());
        for (const QString &folder : folders)
            openURL(QUrl::fromLocalFile(folder));
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolders();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, openFolders](QDBusPendingCallWatcher *) {
                         if (watcher->isError())
                             openFolders();
                         watcher->deleteLater();
                     });
}

bool Workspace::selectFile(const QString &path, const QString &) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    activateFileViewerSelectingURLs({QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())});
    return true;
}

bool Workspace::openURLWithApplication(const QUrl &url, const QString &desktopId) {
    const std::optional<DesktopEntry> entry = DesktopEntry::find(desktopId);
    if (!entry || !url.isLocalFile())
        return false;
    const QStringList arguments = entry->execArguments({url});
    return !arguments.isEmpty() && QProcess::startDetached(arguments.first(), arguments.mid(1));
}

bool Workspace::composeMail(const QUrl &mailto) {
    if (mailto.scheme() != QLatin1String("mailto"))
        return false;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return openURL(mailto);
    return QProcess::startDetached(program, {mailto.toString(QUrl::FullyEncoded)});
}
