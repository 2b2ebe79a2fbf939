#pragma once

#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <memory>

class HTMLPage;

// Shows an HTML string as a page, with relative references resolved against a base URL: local
// files load, nothing from the network does (every request that is not file:, data: or the
// view's own scheme is refused and recorded), scripts do not run, and a clicked link opens in the
// user's browser through the workspace instead of inside the view. Pages of any size load (those
// too large for the engine's inline form come through the view's own URL scheme). The engine is
// loaded when the first view is made; a view without it stays empty. Main thread.
class HTMLView final : public QWidget {
    Q_OBJECT

public:
    explicit HTMLView(QWidget *parent = nullptr);
    ~HTMLView() override;

    // `baseURL` is a folder URL ending in "/", or empty for none.
    void loadHTMLString(const QString &html, const QUrl &baseURL);
    QUrl baseURL() const { return m_baseURL; }
    // The engine's own widget, null when the engine could not be loaded.
    QWidget *webView() const;

    // Requests refused so far in this process, oldest first (any thread may add to them).
    static QList<QUrl> refusedRequests();

Q_SIGNALS:
    // A page finished loading (false when it failed).
    void loadFinished(bool ok);

private:
    std::unique_ptr<HTMLPage> m_page;
    QUrl m_baseURL;
};
