#pragma once

#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <memory>

class HTMLPage;

// Shows an HTML string as a page, with relative references resolved against a base URL: local
// files load only from the base URL's folder and below, nothing from the network does (every
// other request is refused and recorded), scripts do not run, and a clicked http, https or mailto
// link opens through the workspace instead of inside the view (other links do nothing). Pages up
// to maximumLength load (those too large for the engine's inline form come through the view's own
// URL scheme). The engine is loaded when the first view is made; a view without it (or one made
// where the engine cannot run, HTMLEngine::unavailableReason) stays empty. Main thread.
class HTMLView final : public QWidget {
    Q_OBJECT

public:
    // The longest page, in UTF-16 units, a view loads: the page goes to the engine as one string.
    static constexpr qint64 maximumLength = qint64(1) << 27;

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
