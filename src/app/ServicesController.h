#pragma once

#include "platform/core/Range.h"
#include "platform/ui/ServicesProvider.h"

#include <QObject>
#include <QPointer>

class Document;

// The three services other programs send selected text to: insert it into the current document at
// its selection with the application brought forward ("insertSelection"), the same without
// bringing it forward ("insertSelectionQuietly"), or open it as a new document ("openSelection").
// The inserting services wait 0.1 s, then put the text and a line break (with the next line's
// indentation) in place of the selection the document had when the request arrived, as one undo
// step; every request that inserts nothing answers why. Main thread only; no state between
// requests.
class ServicesController final : public QObject, public ServicesProvider {
    Q_OBJECT
public:
    static constexpr double insertionDelay = 0.1;

    void performService(const QString &service, const QString &text, Reply reply) override;

    void insertSelection(const QString &text, Reply reply);
    void insertSelectionQuietly(const QString &text, Reply reply);
    void openSelection(const QString &text, Reply reply);

private:
    friend ServicesController &servicesController();
    ServicesController() = default;

    // The target chosen when the request arrives, the insertion after the delay.
    void insertIntoCurrentDocument(const QString &text, Reply reply);
    static void insert(const QPointer<Document> &document, Range range, const QString &text, bool newLine,
                       const Reply &reply);
};

// The process-wide provider, made on first use and kept to the end of the process.
ServicesController &servicesController();
