#pragma once

#include "editor/PaneStatusBar.h"
#include "pavisk/IncrementalCounts.h"
#include "platform/core/OperationQueue.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <memory>

class QLineEdit;
class StatusOperation;

// The status bar under an editor pane: one line with the counts of the pane's text. It recounts
// when the pane's selection or text changes and when "StatusBarPosition" or "StatusBarWords"
// changes, reading of the whole text only what changed since the last count; each request cancels
// the counts still under way, and only the newest count reaches the field. The main thread only takes an O(1) snapshot of the text and the selected ranges;
// the counting runs on the "Status bar queue". A document still being read is counted once its
// whole text is in.
class StatusViewController final : public ViewController, public PaneStatusBar {
    Q_OBJECT
public:
    explicit StatusViewController(QObject *parent = nullptr);
    ~StatusViewController() override;

    static QString accessibilityLabel();

    // Loads the view on first use.
    QLineEdit *statusBarTextField();
    OperationQueue &operationQueue() { return m_operationQueue; }
    TextViewController *textViewController() const;

    // Follows the pane's selection and the edits of the storage its text view shows now (a later
    // storage needs a new call: the pane makes it when it attaches its document), then counts.
    void setTextViewController(TextViewController *pane) override;

    // Does nothing while "ShowStatusBar" is off; otherwise cancels every count and queues one of
    // the pane's text, when it has a text view.
    void updateStatusBar();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void statusOperationFinished(const std::shared_ptr<StatusOperation> &operation);
    void cancelCounts();

    QPointer<QLineEdit> m_statusBarTextField;
    OperationQueue m_operationQueue;
    QPointer<TextViewController> m_textViewController;
    // Context of the current pane's observations; replaced to drop them.
    std::unique_ptr<QObject> m_subscription;
    // The newest count: no other may show its result.
    std::weak_ptr<StatusOperation> m_latest;
    // The last count of the whole text and what changed since: a count reads only the change.
    IncrementalCounts m_counts;
    // A count that reads much of the text (the first, or after a large change) runs to its end:
    // cancelled by every keystroke, it would never give the next counts their base. Requests made
    // meanwhile wait for it.
    std::weak_ptr<StatusOperation> m_baseCount;
    bool m_updateAfterBaseCount = false;
    bool m_observing = false;
};
