#pragma once

#include "app/UpdateChecking.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;

// The update check on this desktop: the release feed named by the "ReleaseFeed" setting (an
// https address; none by default) is read when the user asks, and says whether a newer version
// exists. The feed is a JSON object {"version": "1.2.0", "url": "https://..."}; the download page
// opens in the browser only when the user chooses it. Nothing is downloaded or run.
class ReleaseFeedUpdater final : public QObject, public UpdateChecking {
    Q_OBJECT

public:
    ReleaseFeedUpdater();
    ~ReleaseFeedUpdater() override;

    // What a feed says, compared with the running version.
    struct Outcome {
        enum class Kind { upToDate, newer, broken };
        Kind kind = Kind::broken;
        QString version;
        QUrl page;
    };
    static Outcome outcomeOf(const QByteArray &feed, const QString &runningVersion);
    // The feed address of the settings, when it is an https address; else an empty URL.
    static QUrl feedURL();

    // A check nobody asked for fetches nothing: the feed is read only on the user's command.
    void checkForUpdatesInBackground() override {}
    bool canCheckForUpdates() const override { return !feedURL().isEmpty(); }
    void checkForUpdates() override;

private:
    void report(const Outcome &outcome, const QString &failure);

    std::unique_ptr<QNetworkAccessManager> m_network;
    bool m_checking = false;
};
