#pragma once

#include <QStringList>
#include <QUrl>
#include <QWidget>

class QWebEngineView;

// Shows an HTML string as a page, with relative references resolved against a base URL: local
// files load, nothing from the network does (every request that is not file:, data: or the
// view's own scheme is refused and recorded), scripts do not run, and a clicked link opens in the
// user's browser through the workspace instead of inside the view. Pages of any size load (those
// too large for the engine's inline form come through the view's own URL scheme). Main thread.
class HTMLView final : public QWidget {
    Q_OBJECT

public:
    // The URL scheme through which large pages and the files next to them are served.
    static const QByteArray scheme;
    // Must run before the application object is made: registers the scheme with the engine.
    static void prepareApplication();

    explicit HTMLView(QWidget *parent = nullptr);
    ~HTMLView() override;

    // `baseURL` is a folder URL ending in "/", or empty for none.
    void loadHTMLString(const QString &html, const QUrl &baseURL);
    QUrl baseURL() const { return m_baseURL; }
    QWebEngineView *webView() const { return m_view; }

    // Requests refused so far in this process, oldest first (any thread may add to them).
    static QList<QUrl> refusedRequests();

Q_SIGNALS:
    // A page finished loading (false when it failed).
    void loadFinished(bool ok);

private:
    QWebEngineView *m_view = nullptr;
    QUrl m_baseURL;
    QString m_servedPath; // of the large page this view shows, if any
};
