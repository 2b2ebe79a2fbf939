#pragma once

#include "platform/ui/HTMLPage.h"

#include <QPointer>

class QWebEngineView;

// An HTML page shown by the web engine: local files load from its base folder and below, nothing
// from the network does (every other request is refused and recorded), scripts do not run, and a clicked link
// goes to the client instead of loading inside the view. Pages too large for the engine's inline form are
// served through the page's own URL scheme.
class WebEngineHTMLPage final : public HTMLPage {
public:
    WebEngineHTMLPage(QWidget *parent, Client client);
    ~WebEngineHTMLPage() override;

    QWidget *widget() const override;
    void loadHTMLString(const QString &html, const QUrl &baseURL) override;

    static QList<QUrl> refusedRequests();

private:
    QPointer<QWebEngineView> m_view;
    Client m_client;
    QString m_servedPath; // of the large page this view shows, if any
};
