/*
 * Wraps one engine page in an ordinary widget, passing HTML in and load results and clicked links
 * out. The page is made in the constructor or not at all: without an engine m_page stays null, and
 * the methods that use it check for that.
 */
#include "platform/ui/HTMLView.h"

#include "platform/ui/Application.h"
#include "platform/ui/HTMLEngine.h"
#include "platform/ui/HTMLPage.h"
#include "platform/ui/Workspace.h"

#include <QPointer>
#include <QVBoxLayout>

HTMLView::HTMLView(QWidget *parent)
    : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const HTMLEngineEntry *engine = HTMLEngine::entry();
    if (!engine)
        return;
    // The page's callback holds the view weakly, so a load that ends after the view is gone emits
    // nothing.
    const QPointer<HTMLView> self(this);
    HTMLPage::Client client{
        [self](bool ok) {
            if (self)
                Q_EMIT self->loadFinished(ok);
        },
        [](const QUrl &url) {
            // Only what a browser or a mail program opens: other schemes may name programs.
            static const QStringList opened{QStringLiteral("http"), QStringLiteral("https"),
                                            QStringLiteral("mailto")};
            Application *application = Application::instance();
            if (application && opened.contains(url.scheme().toLower()))
                application->workspace().openURL(url);
        },
    };
    m_page.reset(engine->makePage(this, std::move(client)));
    layout->addWidget(m_page->widget());
}

HTMLView::~HTMLView() = default;

QWidget *HTMLView::webView() const {
    return m_page ? m_page->widget() : nullptr;
}

void HTMLView::loadHTMLString(const QString &html, const QUrl &baseURL) {
    // Kept even without a page, so baseURL() returns what was last given.
    m_baseURL = baseURL;
    if (m_page)
        m_page->loadHTMLString(html, baseURL);
}

QList<QUrl> HTMLView::refusedRequests() {
    // Goes through entry(), so this call may itself load the engine.
    const HTMLEngineEntry *engine = HTMLEngine::entry();
    return engine ? engine->refusedRequests() : QList<QUrl>();
}
