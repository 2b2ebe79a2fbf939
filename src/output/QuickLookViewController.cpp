/*
 * Renders a preview of a document's file on an operation queue and shows it in a label. A render
 * starts in updateQuickLook, which captures the file's URL and the label's size; its result comes
 * back through Main to insertImage, which keeps the image for showImage to draw. Saves and settled
 * resizes take this path again, while a changed URL only refreshes the title. Two counters tell
 * current work from outdated work: m_renderCount for the progress bar, m_resizeGeneration for
 * delayed renders.
 */
#include "output/QuickLookViewController.h"

#include "documents/Document.h"
#include "pavisk/Const.h"
#include "pavisk/Interface.h"
#include "pavisk/Notification.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QMimeDatabase>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// The desktop theme's icon of the file's type (the generic file icon when the theme has none).
QImage iconForFile(const QString &path, const QSize &size) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        icon = QFileIconProvider().icon(QFileInfo(path));
    // The shorter side of the view, held between 16 and 256: 600 by 700 gives 256, 120 by 90 gives
    // 90, and 1 by 1 gives 16.
    const int side = std::max(16, std::min({size.width(), size.height(), 256}));
    return icon.pixmap(side, side).toImage();
}

} // namespace

QuickLookViewController::QuickLookViewController() = default;

QuickLookViewController::~QuickLookViewController() {
    // An operation reads isCancelled only at its start, so a render past that point runs on; its
    // hand-back tests the QPointer before using the controller.
    m_operationQueue.cancelAllOperations();
}

void QuickLookViewController::loadView() {
    auto *view = new QWidget;
    view->setMinimumSize(200, 200);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_imageView = new QLabel(view);
    m_imageView->setAlignment(Qt::AlignCenter);
    // With any other policy the pixmap's own size would become the label's minimum in the layout
    // and keep the window from shrinking below the image.
    m_imageView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_progressIndicator = new QProgressBar(view);
    // Equal bounds of 0 turn the bar into a busy indicator, as a render reports no progress.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->hide();
    layout->addWidget(m_imageView, 1);
    layout->addWidget(m_progressIndicator);
    view->installEventFilter(this);
    setView(view);
}

void QuickLookViewController::viewWillAppear() {
    ViewController::viewWillAppear();
    // A document set before the view had a window got no title, since updateTitle does nothing
    // then.
    updateTitle();
}

void QuickLookViewController::setDocument(Documents::Document *document) {
    if (document && document != m_observed) {
        document->setQuickLookViewController(this);
        NotificationCenter &center = NotificationCenter::defaultCenter();
        center.addObserver(this, Notification::documentSaved, document,
                           [this](const NotificationCenter::Posted &) { updateQuickLook(); });
        center.addObserver(this, Notification::urlChanged, document,
                           [this](const NotificationCenter::Posted &) { updateTitle(); });
        m_observed = document;
    }
    m_document = document;
    updateQuickLook();
}

void QuickLookViewController::updateTitle() {
    Window *window = viewWindow();
    if (m_document && window)
        window->setTitle(LString(QStringLiteral("Quick Look")) + Const::separator +
                         m_document->displayName());
}

void QuickLookViewController::updateQuickLook() {
    // Called for its effect alone: the label and the bar used below are created in loadView.
    view();
    if (!m_document || !m_document->fileURL().isLocalFile()) {
        m_progressIndicator->hide();
        if (Application *application = Application::instance())
            application->beep();
        return;
    }
    updateTitle();
    m_operationQueue.cancelAllOperations();
    // If render 3 ends after render 4 has started, its completion finds 4 here and leaves the bar
    // showing.
    ++m_renderCount;
    m_progressIndicator->show();
    const QUrl url = m_document->fileURL();
    // Read here so that the operation touches neither the document nor a widget.
    const QSize size = m_imageView->size().expandedTo(QSize(1, 1));
    QPointer<QuickLookViewController> self(this);
    const int render = m_renderCount;
    m_operationQueue.addOperation(
        [self, url, size](const Operation &operation) {
            if (operation.isCancelled())
                return;
            std::optional<QImage> image = Interface::quickLookImageURL(url, size.width(), size.height());
            // The icon comes from the desktop theme, which is the main thread's.
            Main([self, image = std::move(image), url, size] {
                if (self)
                    self->insertImage(image ? *image : iconForFile(url.toLocalFile(), size));
            });
        },
        [self, render] {
            if (self && self->m_renderCount == render)
                self->m_progressIndicator->hide();
        });
}

void QuickLookViewController::insertImage(const QImage &image) {
    // The full image is kept, so each resize scales from it and not from an already reduced
    // pixmap.
    m_image = image;
    showImage();
}

void QuickLookViewController::showImage() {
    if (!m_imageView || m_image.isNull())
        return;
    // Made smaller to follow a resize until the new render arrives; an icon is never blown up.
    const QSize room = m_imageView->size().expandedTo(QSize(1, 1));
    // A 512 by 512 image stays as it is in 600 by 700, and becomes 300 by 300 in 300 by 400.
    const bool fits = m_image.width() <= room.width() && m_image.height() <= room.height();
    m_imageView->setPixmap(QPixmap::fromImage(
        fits ? m_image : m_image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// While the window is resized the image only follows; it is rendered again once the size rests.
bool QuickLookViewController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_imageView->parentWidget() && event->type() == QEvent::Resize && m_document) {
        showImage();
        // Three resizes in quick succession may take generations 5, 6 and 7; when the delays end,
        // only the last still matches and renders.
        Delay(resizeSettleDelay, this, [this, generation = ++m_resizeGeneration] {
            if (generation == m_resizeGeneration)
                updateQuickLook();
        });
    }
    return ViewController::eventFilter(watched, event);
}
