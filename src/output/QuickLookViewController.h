#pragma once

#include "documents/Document.h"
#include "editor/DocumentViewer.h"
#include "platform/core/OperationQueue.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <QPointer>
#include <memory>

class QLabel;
class QProgressBar;

// The Quick Look window's content: the Quick Look image of its document's saved file at the size
// of the view, or the file type's icon when the file gives no image. Rendered on "Quick Look queue"
// (one at a time; a new request drops those still waiting), again after each save of its document
// and once a resize has settled. The progress indicator shows while a render is under way.
class QuickLookViewController final : public ViewController, public DocumentViewer {
    Q_OBJECT

public:
    // A resize renders once it has rested this long (seconds).
    static constexpr double resizeSettleDelay = 0.3;

    QuickLookViewController();
    ~QuickLookViewController() override;

    Documents::Document *document() const { return m_document; }
    void setDocument(Documents::Document *document) override;

    // Renders the document's file at the view's size; beeps for a document without a file.
    void updateQuickLook();
    void updateTitle();
    // On the main thread, while the controller exists.
    void insertImage(const QImage &image);

    QLabel *imageView() const { return m_imageView; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }
    OperationQueue &operationQueue() { return m_operationQueue; }
    // Renders started, for the tests of debouncing.
    int renderCount() const noexcept { return m_renderCount; }

protected:
    void loadView() override;
    void viewWillAppear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showImage();

    QPointer<Documents::Document> m_document;
    // The document whose notifications are followed, so a second hand-over registers nothing twice.
    QPointer<Documents::Document> m_observed;
    QLabel *m_imageView = nullptr;
    QProgressBar *m_progressIndicator = nullptr;
    QImage m_image;
    quint64 m_resizeGeneration = 0;
    int m_renderCount = 0;
    // Destroyed first: its running render may still hand back to this controller.
    OperationQueue m_operationQueue{QStringLiteral("Quick Look queue"), 1};
};
