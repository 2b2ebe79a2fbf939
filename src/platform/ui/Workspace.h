#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The desktop around the application: opening URLs with their handlers, showing files in the
// file manager, opening a file with a chosen application. Nothing goes through a shell.
// Tests install a recording subclass.
class Workspace {
public:
    virtual ~Workspace() = default;

    virtual bool openURL(const QUrl &url);
    // Selects the files in the file manager (the FileManager1 D-Bus interface); when no file
    // manager answers, opens their folders instead.
    virtual void activateFileViewerSelectingURLs(const QList<QUrl> &urls);
    // Opens a local file with the application of a desktop-file id ("org.example.App.desktop").
    virtual bool openURLWithApplication(const QUrl &url, const QString &desktopId);
};
