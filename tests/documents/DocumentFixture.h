#pragma once

#include "FileFixture.h"
#include "app/AppDocumentController.h"
#include "app/DocumentWindowRole.h"
#include "documents/Document.h"
#include "documents/DocumentPane.h"
#include "documents/ExtraWindowControllerRole.h"
#include "documents/TextStorage.h"
#include "pavisk/BasicTextView.h"
#include "platform/text/LayoutManager.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowController.h"
#include "vintrel/Syntax.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

// An editor pane over a real text view: attaching shows the document's storage and undo manager.
// Segues are recorded; the three panel segues open a panel that stays until dismissed.
class TestPane final : public QObject, public DocumentPane {
public:
    struct Segue {
        SegueIdentifier identifier;
        QObject *sender;
    };

    TestPane();
    BasicTextView *textView() const override { return m_view.get(); }
    ScrollView *scrollView() const override { return m_view.get(); }
    void setDocument(Documents::Document *document) override;
    Documents::Document *document() const override { return m_document; }

    bool performSegueWithIdentifier(SegueIdentifier identifier, QObject *sender) override;
    ViewController *infoViewController() const override { return panel(SegueIdentifier::infoSegue); }
    ViewController *hexViewController() const override { return panel(SegueIdentifier::hexSegue); }
    ViewController *goToLineViewController() const override { return panel(SegueIdentifier::goToLineSegue); }
    void dismissViewController(ViewController *controller) override;

    std::vector<Segue> segues;
    int dismissals = 0;

private:
    ViewController *panel(SegueIdentifier identifier) const;

    std::unique_ptr<BasicTextView> m_view;
    QPointer<Documents::Document> m_document;
    std::map<SegueIdentifier, std::unique_ptr<ViewController>> m_panels;
};

// The document window's controller: attaches its pane when it receives its document.
class TestWindowController final : public WindowController, public DocumentWindowRole {
public:
    void setDocument(Document *document) override;
    TestPane pane;
};

// What an extra window was told, kept by the test beyond the window's life.
struct ExtraWindowRecord {
    int closes = 0;
    int changeCounts = 0;
};

// An extra window with a pane of its own over its document's storage; closing leaves the list.
class TestExtraWindow final : public QObject, public ExtraWindowControllerRole {
public:
    TestExtraWindow(Documents::Document *document, ExtraWindowRecord *record);
    Documents::Document *extraDocument() const override { return m_document; }
    void setExtraDocument(Documents::Document *document) override { m_document = document; }
    DocumentPane *textViewController() const override { return const_cast<TestPane *>(&m_pane); }
    Syntax *syntax() const override { return m_syntax.get(); }
    void setSyntax(std::unique_ptr<Syntax> syntax) override { m_syntax = std::move(syntax); }
    void close() override;
    void updateChangeCount() override { ++m_record->changeCounts; }

private:
    QPointer<Documents::Document> m_document;
    ExtraWindowRecord *m_record;
    TestPane m_pane;
    std::unique_ptr<Syntax> m_syntax;
};

// The program's document type and the test window controller in the storyboard; documents and
// settings a test leaves are removed.
class DocumentFixture : public ::testing::Test {
protected:
    DocumentFixture();
    ~DocumentFixture() override;

    // Opens through the document controller (reading on the reading thread, then the window);
    // none with `lastError` set when the file cannot be opened.
    Documents::Document *open(const QString &path);
    // A document of no file, with no window.
    Documents::Document *untitled();
    // Waits for the completion; the error, if any.
    std::optional<PlatformError> save(Documents::Document *document, const QUrl &url,
                                      Document::SaveOperation operation);

    FileFixture files;
    std::optional<PlatformError> lastError;
};
