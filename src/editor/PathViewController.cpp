/*
 * Shows a file's location in a path control and opens the folder that is clicked. updateURL()
 * hands the control a new location, and a click comes back through handleClick(), which asks the
 * control for the item and the workspace to open it.
 */
#include "editor/PathViewController.h"

#include "editor/TextSubView.h"
#include "platform/core/Localized.h"
#include "platform/ui/Application.h"
#include "platform/ui/PathControl.h"
#include "platform/ui/Workspace.h"

#include <QHBoxLayout>

PathViewController::PathViewController(QObject *parent)
    : ViewController(parent) {}

const QUrl &PathViewController::defaultURL() {
    static const QUrl url = QUrl::fromLocalFile(QStringLiteral("/"));
    return url;
}

QString PathViewController::accessibilityLabel() {
    static const QString label = LString(QStringLiteral("Path Bar"));
    return label;
}

PathControl *PathViewController::pathControl() {
    // The control is made in loadView(), so the view is loaded before the pointer is returned;
    // updateURL() can therefore be called before the bar is shown.
    view();
    return m_pathControl;
}

void PathViewController::updateURL(const QUrl &url) {
    pathControl()->setURL(url);
}

void PathViewController::loadView() {
    auto *background = new TextSubView;
    auto *layout = new QHBoxLayout(background);
    layout->setContentsMargins(4, 1, 4, 0);
    m_pathControl = new PathControl(background);
    QFont font = m_pathControl->font();
    font.setPixelSize(11);
    m_pathControl->setFont(font);
    layout->addWidget(m_pathControl);
    setView(background);
}

void PathViewController::viewDidLoad() {
    // Connected here because the control does not exist before loadView() has run.
    connect(m_pathControl, &PathControl::clicked, this, [this] { handleClick(m_pathControl); });
    m_pathControl->setAccessibleName(accessibilityLabel());
    m_pathControl->setURL(defaultURL());
}

// Opens the clicked folder; the file itself, clicks beside the items and a control without a URL
// change nothing. A folder nothing opens is named in an alert.
void PathViewController::handleClick(QObject *) {
    const PathControl::PathItem *item = m_pathControl ? m_pathControl->clickedPathItem() : nullptr;
    if (!item || item->url.isEmpty())
        return;
    const QUrl shown = m_pathControl->url();
    // An item with the control's own URL is the file itself: with /home/a/b.txt shown, the item
    // for /home/a passes and the one for b.txt stops here.
    if (shown.isEmpty() || item->url == shown)
        return;
    if (Application *application = Application::instance())
        application->workspace().openURL(item->url,
                                         Workspace::alertingFailure(item->url.toLocalFile(), viewWindow()));
}
