#pragma once

#include "platform/ui/Workspace.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <utility>

// A workspace that records what it was asked to open or show, and says yes.
class RecordingWorkspace final : public Workspace {
public:
    QList<QUrl> opened;
    QList<QUrl> revealed;
    QList<std::pair<QUrl, QString>> openedWith;
    QList<QUrl> mails;

    bool openURL(const QUrl &url) override {
        opened.append(url);
        return true;
    }
    void activateFileViewerSelectingURLs(const QList<QUrl> &urls) override { revealed += urls; }
    bool openURLWithApplication(const QUrl &url, const QString &desktopId) override {
        openedWith.append({url, desktopId});
        return true;
    }
    bool composeMail(const QUrl &mailto) override {
        mails.append(mailto);
        return true;
    }
};
