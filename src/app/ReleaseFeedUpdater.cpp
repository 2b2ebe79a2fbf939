/*
 * Reads a small JSON feed over https when asked and shows the result in one alert. checkForUpdates
 * starts the request, its finished handler passes the bytes to outcomeOf, and report turns the
 * outcome into texts and buttons. m_checking is set from the request until that handler runs, so a
 * second command in between does nothing. A failed transfer and an unreadable feed both end as the
 * default kind, broken, and differ only in the failure text.
 */
#include "app/ReleaseFeedUpdater.h"

#include "app/AppPrefs.h"
#include "pavisk/Defaults.h"
#include "platform/core/Localized.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Workspace.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QVersionNumber>

namespace {
// In milliseconds: a transfer that stalls for 15 s is aborted and ends in the finished handler as
// an error.
constexpr int timeout = 15000;
// A feed is a few hundred bytes; anything much larger is not one.
constexpr qint64 maximumFeedSize = 64 * 1024;

bool isSecure(const QUrl &url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}
} // namespace

ReleaseFeedUpdater::ReleaseFeedUpdater() = default;
ReleaseFeedUpdater::~ReleaseFeedUpdater() = default;

QUrl ReleaseFeedUpdater::feedURL() {
    const QUrl url(Defaults().stringForKey(Prefs::releaseFeed), QUrl::StrictMode);
    return isSecure(url) ? url : QUrl();
}

// Segments compare as numbers, so with "1.9.0" running, "1.10.0" is newer. A missing segment is
// not a zero: "1.2" offered to a running "1.2.0" gives upToDate, but "1.2.0" offered to "1.2"
// gives newer.
ReleaseFeedUpdater::Outcome ReleaseFeedUpdater::outcomeOf(const QByteArray &feed,
                                                          const QString &runningVersion) {
    // Bytes that are not JSON, or whose top level is not an object, give an empty object here; the
    // version is then "", the parsed number is null and the outcome stays broken.
    const QJsonObject object = QJsonDocument::fromJson(feed).object();
    const QString version = object.value(QStringLiteral("version")).toString();
    const QVersionNumber offered = QVersionNumber::fromString(version);
    if (offered.isNull())
        return {};
    Outcome outcome;
    // The feed's own spelling is kept for display. Parsing stops at a suffix, so "1.3-beta"
    // compares as 1.3 but is shown whole.
    outcome.version = version;
    // An unacceptable page address does not spoil the outcome: the page stays empty and report
    // leaves out the download button.
    const QUrl page(object.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
    if (isSecure(page))
        outcome.page = page;
    outcome.kind = QVersionNumber::compare(offered, QVersionNumber::fromString(runningVersion)) > 0
                       ? Outcome::Kind::newer
                       : Outcome::Kind::upToDate;
    return outcome;
}

void ReleaseFeedUpdater::checkForUpdates() {
    const QUrl url = feedURL();
    if (url.isEmpty() || m_checking)
        return;
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(url);
    request.setTransferTimeout(timeout);
    // A redirect from https to plain http is refused and arrives as a network error.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    m_checking = true;
    QPointer<ReleaseFeedUpdater> self(this);
    // The limit is checked while data arrives: 65536 bytes pass, 65537 abort. abort() makes the
    // reply finish with an error, so the handler below still runs and clears m_checking.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maximumFeedSize)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [self, reply] {
        // The reply is still emitting its signal, so its deletion has to wait for the event loop.
        reply->deleteLater();
        if (!self)
            return;
        // Cleared before either report, so that success and failure both allow another check.
        self->m_checking = false;
        if (reply->error() != QNetworkReply::NoError) {
            self->report({}, reply->errorString());
            return;
        }
        self->report(outcomeOf(reply->read(maximumFeedSize), QStringLiteral(TERVANE_VERSION)), QString());
    });
}

void ReleaseFeedUpdater::report(const Outcome &outcome, const QString &failure) {
    auto *alert = new Alert;
    switch (outcome.kind) {
    case Outcome::Kind::upToDate:
        alert->setMessageText(LString(QStringLiteral("You’re up to date!")));
        alert->setInformativeText(LString(QStringLiteral("Tervane %1 is the newest version available."))
                                      .arg(QStringLiteral(TERVANE_VERSION)));
        break;
    case Outcome::Kind::newer:
        alert->setMessageText(LString(QStringLiteral("A new version of Tervane is available!")));
        alert->setInformativeText(LString(QStringLiteral("Tervane %1 is now available — you have %2."))
                                      .arg(outcome.version, QStringLiteral(TERVANE_VERSION)));
        break;
    case Outcome::Kind::broken:
        alert->setMessageText(LString(QStringLiteral("Update Error!")));
        alert->setInformativeText(
            failure.isEmpty() ? LString(QStringLiteral("The release feed could not be read.")) : failure);
        break;
    }
    alert->addButtonWithTitle(LString(QStringLiteral("OK")));
    // A page is offered for a newer version only, even if the feed names one for the version
    // already running.
    const QUrl page = outcome.kind == Outcome::Kind::newer ? outcome.page : QUrl();
    if (!page.isEmpty())
        alert->addButtonWithTitle(LString(QStringLiteral("Open Download Page")));
    // The button order matters: OK was added first, so the download button answers
    // firstButtonReturn + 1. The page is captured by value because the outcome is only a reference
    // belonging to the caller.
    alert->beginSheetModalForWindow(nullptr, [page](int answer) {
        if (answer == Alert::firstButtonReturn + 1 && !page.isEmpty())
            if (Application *application = Application::instance())
                application->workspace().openURL(page);
    });
}
