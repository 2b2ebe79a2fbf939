#pragma once

#include "platform/ui/Workspace.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <utility>

// A workspace that records what it was asked to open or show, and says yes (or, with `accepts`
// false, tells in the next turn that nothing took it).
class RecordingWorkspace final : public Workspace {
public:
    QList<QUrl> opened;
    QList<QUrl> revealed;
    QList<std::pair<QUrl, QString>> openedWith;
    QList<QUrl> mails;
    bool accepts = true;

    void openURL(const QUrl &url, Opened done) override {
        opened.append(url);
        answer(done);
    }
    void activateFileViewerSelectingURLs(const QList<QUrl> &urls, Opened done) override {
        revealed += urls;
        answer(done);
    }
    bool openURLWithApplication(const QUrl &url, const QString &desktopId) override {
        openedWith.append({url, desktopId});
        return true;
    }
    bool composeMail(const QUrl &mailto, Opened done) override {
        mails.append(mailto);
        answer(done);
        return true;
    }

private:
    void answer(const Opened &done) const {
        if (done)
            QTimer::singleShot(0, [done, yes = accepts] { done(yes); });
    }
};
