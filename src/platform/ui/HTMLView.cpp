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
    const QPointer<HTMLView> self(this);
    HTMLPage::Client client{
        [self](bool ok) {
            if (self)
                Q_EMIT self->loadFinished(ok);
        },
        [](const QUrl &url) {
            if (Application *application = Application::instance())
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
    m_baseURL = baseURL;
    if (m_page)
        m_page->loadHTMLString(html, baseURL);
}

QList<QUrl> HTMLView::refusedRequests() {
    const HTMLEngineEntry *engine = HTMLEngine::entry();
    return engine ? engine->refusedRequests() : QList<QUrl>();
}
