#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

class Window;

// The desktop around the application: opening URLs with their handlers, showing files in the
// file manager, opening a file with a chosen application. Nothing goes through a shell.
// Tests install a recording subclass.
class Workspace {
public:
    // Told later, never inside the call, whether a handler took what was handed over.
    using Opened = std::function<void(bool opened)>;

    virtual ~Workspace() = default;

    // Hands the URL to the desktop's handler (xdg-open, which says whether one took it).
    virtual void openURL(const QUrl &url, Opened opened = {});
    // Selects the files in the file manager (the FileManager1 D-Bus interface); when no file
    // manager answers, opens their folders instead.
    virtual void activateFileViewerSelectingURLs(const QList<QUrl> &urls, Opened opened = {});
    // Reveals one file; false when there is no such file. The root folder is the file manager's
    // business on this desktop and is not passed on.
    bool selectFile(const QString &path, const QString &rootFullPath, Opened opened = {});
    // An Opened that, when nothing took it, says so in an alert naming `what` (an address, a
    // folder) on `window` (none: on its own).
    static Opened alertingFailure(const QString &what, Window *window = nullptr);
    // Opens a local file with the application of a desktop-file id ("org.example.App.desktop").
    virtual bool openURLWithApplication(const QUrl &url, const QString &desktopId);
    // A new message in the user's mail program, from a mailto: link, through xdg-email (the link
    // is one argument, never shell text); without xdg-email the link's handler opens it.
    virtual bool composeMail(const QUrl &mailto, Opened opened = {});
};
