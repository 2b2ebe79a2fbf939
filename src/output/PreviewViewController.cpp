/*
 * Feeds the text in a document's editor to an HTML view and keeps the window's title in step with
 * the document's name. Setting the document, showing the view and a save all end in load, which
 * sets the title and then replaces the page or leaves it. A changed URL touches the title alone.
 */
#include "output/PreviewViewController.h"

#include "documents/DocumentPane.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Const.h"
#include "pavisk/Notification.h"
#include "platform/core/Localized.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/HTMLView.h"
#include "platform/ui/Window.h"

PreviewViewController::PreviewViewController() = default;

PreviewViewController::~PreviewViewController() = default;

void PreviewViewController::loadView() {
    m_webView = new HTMLView;
    m_webView->setMinimumSize(300, 300);
    setView(m_webView);
}

void PreviewViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, Notification::documentSaved, nullptr,
                       [this](const NotificationCenter::Posted &) { load(); });
    // Every document's: the title reads only this controller's own.
    center.addObserver(this, Notification::urlChanged, nullptr,
                       [this](const NotificationCenter::Posted &) { updateTitle(); });
}

void PreviewViewController::viewDidAppear() {
    load();
}

void PreviewViewController::setDocument(Documents::Document *document) {
    m_document = document;
    if (document)
        document->setPreviewViewController(this);
    load();
}

void PreviewViewController::updateTitle() {
    Window *window = viewWindow();
    if (m_document && window)
        window->setTitle(LString(QStringLiteral("Preview")) + Const::separator + m_document->displayName());
}

void PreviewViewController::load() {
    if (!m_document)
        return;
    // Called for its effect: setDocument can come before the view is shown, and m_webView is null
    // until loadView has run.
    view();
    updateTitle();
    // A text grown too long since keeps the last page.
    if (m_document->refusePreview())
        return;
    DocumentPane *pane = m_document->textViewController();
    BasicTextView *textView = pane ? pane->textView() : nullptr;
    const QString text = textView ? textView->string() : QString();
    QUrl base;
    // Without its file name, /a/b.html leaves the folder /a/ as the base; a document with no local
    // file gets an empty base.
    if (m_document->fileURL().isLocalFile())
        base = m_document->fileURL().adjusted(QUrl::RemoveFilename);
    m_webView->loadHTMLString(text, base);
}
