/*
 * Turns changes of the pane, its text, its selection and two settings into counts on a background
 * queue, and puts the newest result into a read-only field. Every trigger ends in updateStatusBar,
 * which asks m_counts what must be read and queues one operation; its completion returns to
 * statusOperationFinished, which gives the result back to m_counts so that the next request can be
 * small. An edit must be noted in m_counts before the update it causes, or the request would
 * describe an older text. While a large count runs, further requests shrink to one flag that is
 * served when it finishes.
 */
#include "editor/StatusViewController.h"

#include "app/AppPrefs.h"
#include "editor/StatusOperation.h"
#include "editor/TextSubView.h"
#include "editor/TextViewController.h"
#include "pavisk/Defaults.h"
#include "platform/core/Localized.h"
#include "platform/core/NotificationCenter.h"
#include "platform/text/TextStorageBase.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace {
const QString *const observedKeys[] = {&Prefs::StatusBar::position, &Prefs::StatusBar::words};
// A count that reads more of the text than this runs to its end, whatever comes meanwhile.
constexpr qint64 baseCountUnits = 1 << 20;
} // namespace

// With no limit on the queue, a new count need not wait for a cancelled one to wind down; m_latest
// decides which result may show.
StatusViewController::StatusViewController(QObject *parent)
    : ViewController(parent)
    , m_operationQueue(QStringLiteral("Status bar queue"), OperationQueue::noLimit) {}

StatusViewController::~StatusViewController() {
    // Observers are added in viewDidLoad, so a controller whose view never loaded has none to
    // remove.
    if (m_observing)
        for (const QString *key : observedKeys)
            Defaults().removeObserver(*key, this);
    // Counts still running finish before the queue goes; their completions find no controller.
    m_operationQueue.cancelAllOperations();
}

QString StatusViewController::accessibilityLabel() {
    static const QString label = LString(QStringLiteral("Status Bar"));
    return label;
}

QLineEdit *StatusViewController::statusBarTextField() {
    view();
    return m_statusBarTextField;
}

TextViewController *StatusViewController::textViewController() const {
    return m_textViewController;
}

void StatusViewController::loadView() {
    auto *background = new TextSubView;
    auto *layout = new QHBoxLayout(background);
    layout->setContentsMargins(6, 1, 6, 0);
    m_statusBarTextField = new QLineEdit(background);
    m_statusBarTextField->setReadOnly(true);
    m_statusBarTextField->setFrame(false);
    m_statusBarTextField->setFocusPolicy(Qt::NoFocus);
    m_statusBarTextField->setStyleSheet(QStringLiteral("background: transparent"));
    QFont font = m_statusBarTextField->font();
    font.setPixelSize(11);
    m_statusBarTextField->setFont(font);
    layout->addWidget(m_statusBarTextField);
    setView(background);
}

void StatusViewController::viewDidLoad() {
    m_statusBarTextField->setAccessibleName(accessibilityLabel());
    m_observing = true;
    for (const QString *key : observedKeys)
        Defaults().observe(*key, this, [this] { updateStatusBar(); });
}

void StatusViewController::setTextViewController(TextViewController *pane) {
    // Destroying the old context object drops the former pane's observations, so this comes before
    // new ones are added.
    m_subscription = std::make_unique<QObject>();
    if (pane && pane->textView()) {
        QObject *context = m_subscription.get();
        NotificationCenter::defaultCenter().addObserver(context, TextView::didChangeSelectionNotification,
                                                        pane->textView(),
                                                        [this](const auto &) { updateStatusBar(); });
        if (TextStorageBase *storage = pane->textView()->textStorage())
            connect(storage, &TextStorageBase::didProcessEditing, context, [this, storage] {
                // Edits that touch only attributes, such as colouring, leave the counts valid and
                // are not noted.
                if (storage->editedMask() & TextStorageBase::EditedCharacters)
                    m_counts.noteEdit(storage->editedRange(), storage->length());
                updateStatusBar();
            });
        if (Documents::Document *document = pane->document())
            connect(document, &::Document::readingDidFinish, context, [this] {
                // This also forgets a large count under way, so the update below is made at once
                // instead of being put off.
                cancelCounts();
                m_counts.reset();
                updateStatusBar();
            });
    }
    // The stored counts belong to the former pane's text and would be a wrong base for the new
    // one.
    cancelCounts();
    m_counts.reset();
    m_textViewController = pane;
    updateStatusBar();
}

void StatusViewController::updateStatusBar() {
    if (!Defaults().boolForKey(Prefs::showStatusBar))
        return;
    if (!m_baseCount.expired()) {
        m_updateAfterBaseCount = true;
        return;
    }
    // No large count can be under way past the check above, so cancelling everything loses no
    // base.
    m_operationQueue.cancelAllOperations();
    m_latest.reset();
    Editor::TextView *textView = m_textViewController ? m_textViewController->textView() : nullptr;
    const TextStorageBase *storage = textView ? textView->textStorage() : nullptr;
    if (!storage)
        return;
    // Counting a text still coming in would be outdated by its next batch: the count waits for the end.
    if (const Documents::Document *document = m_textViewController->document();
        document && document->isReading()) {
        statusBarTextField()->clear();
        return;
    }
    const StatusOperation::Parts parts = StatusOperation::Parts::current();
    IncrementalCounts::Request counts = m_counts.request(parts.words);
    // The limit is 1,048,576 units: a count of exactly that many may still be cancelled, one more
    // makes it a base count. This must be worked out before the request is moved into the
    // operation.
    const bool readsMuch = counts.unitsToRead(storage->length()) > baseCountUnits;
    auto operation = std::make_shared<StatusOperation>(storage->string(), textView->selectedRanges(), parts,
                                                       std::move(counts));
    // The operation holds its completion, so a strong pointer to itself in there would keep it
    // alive for good.
    QPointer<StatusViewController> controller(this);
    std::weak_ptr<StatusOperation> weakOperation = operation;
    operation->setCompletion([controller, weakOperation] {
        if (std::shared_ptr<StatusOperation> finished = weakOperation.lock(); finished && controller)
            controller->statusOperationFinished(finished);
    });
    // Both pointers are set before the operation is queued, so its completion finds them in place.
    m_latest = operation;
    if (readsMuch)
        m_baseCount = operation;
    m_operationQueue.addOperation(operation);
}

// On the main thread: a cancelled count, or one that a newer request has superseded, shows
// nothing; requests that waited for a count of much of the text are made once it is in.
void StatusViewController::statusOperationFinished(const std::shared_ptr<StatusOperation> &operation) {
    const bool wasBaseCount = m_baseCount.lock() == operation;
    // Released for a cancelled count too; updateStatusBar would otherwise go on deferring.
    if (wasBaseCount)
        m_baseCount.reset();
    if (!operation->isCancelled() && m_latest.lock() == operation && operation->wholeCounts()) {
        m_counts.finished(operation->text(), *operation->wholeCounts(), operation->parts().words);
        statusBarTextField()->setText(operation->statusBarString());
    }
    // The flag is cleared before the call, and m_baseCount is already empty, so this update is not
    // deferred again.
    if (wasBaseCount && std::exchange(m_updateAfterBaseCount, false))
        updateStatusBar();
}

void StatusViewController::cancelCounts() {
    m_operationQueue.cancelAllOperations();
    m_latest.reset();
    m_baseCount.reset();
    m_updateAfterBaseCount = false;
}
