/*
 * Lets the application core run with documents and windows while the sidebar, tab strip and text
 * view it talks to are replaced by recorders. CoreDocument hands the core pointers to whatever
 * doubles a test has attached, and the doubles count or store the calls for the test to compare
 * afterwards. The fixture registers that document type with the delegate's controller, so
 * newDocument opens documents through the controller itself. No sidebar or strip is there by
 * default: a test opens its documents first and then passes them to attachViews, which makes the
 * tabs from them.
 */
#pragma once

#include "app/AppDelegate.h"
#include "app/AppDocument.h"
#include "app/AppDocumentController.h"
#include "app/DocumentSidebar.h"
#include "app/DocumentTab.h"
#include "app/DocumentTabStrip.h"
#include "app/DocumentWindowRole.h"
#include "app/EditorTextView.h"
#include "pavisk/Defaults.h"
#include "platform/text/TextBuffer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"
#include "platform/ui/WindowList.h"
#include "support/TurnPump.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Test doubles of the views the core talks to; each records what it was told.
class RecordingSidebar final : public DocumentSidebar {
public:
    // In the order of the calls. An entry does not keep its document alive, so compare the
    // pointers and do not follow them once a document may have closed.
    std::vector<std::pair<Document *, DocumentChange>> changes;
    void documentChanged(Document *document, DocumentChange change) override {
        changes.emplace_back(document, change);
    }
    void setDocument(Document *) override {}
};

class RecordingTab final : public DocumentTab {
public:
    explicit RecordingTab(Document *shown)
        : shown(shown) {}
    Document *shown;
    QString toolTip;
    int displays = 0;
    Document *document() const override { return shown; }
    void setTabToolTip(const QString &text) override { toolTip = text; }
    void setNeedsDisplay() override { ++displays; }
};

class RecordingTabStrip final : public DocumentTabStrip {
public:
    // Owned here: the pointers from tabItemViews() hold only while this vector keeps the tabs.
    std::vector<std::unique_ptr<RecordingTab>> tabs;
    // A rebuild is counted but leaves `tabs` as it was, so after documents come or go the strip
    // still shows the tabs that attachViews made.
    int rebuilds = 0;
    void updateViews() override { ++rebuilds; }
    std::vector<DocumentTab *> tabItemViews() const override {
        std::vector<DocumentTab *> views;
        for (const auto &tab : tabs)
            views.push_back(tab.get());
        return views;
    }
};

class PlainTextView final : public EditorTextView {
public:
    QPointer<QWidget> widget; // the content of the document's window, which owns it
    QString text;
    Range selection;
    // Null until the document has made its window, and null again once the window has destroyed
    // the widget, because a QPointer clears itself.
    QWidget *view() override { return widget; }
    TextSnapshot sharedText() const override { return TextBuffer(text).snapshot(); }
    Range selectedRange() const override { return selection; }
    // Replaces the range and leaves an empty selection behind the new text: "2" put over {4, 3} in
    // "one two" gives "one 2" with the selection {5, 0}.
    void insertText(const QString &inserted, Range range) override {
        text.replace(int(range.location), int(range.length), inserted);
        selection = Range(range.location + inserted.size(), 0);
    }
    // The line break is a plain one; each call is one step of `steps`.
    bool insertTextAsOneStep(const QString &inserted, Range range, bool newLine) override {
        // A refused insertion leaves the text, the selection and `steps` untouched.
        if (!editable)
            return false;
        insertText(newLine ? inserted + '\n' : inserted, range);
        // Recorded without the line break: "a" with newLine set puts "a\n" into the text but "a"
        // into the steps.
        steps.append(inserted);
        return true;
    }
    bool editable = true;
    QStringList steps;
};

class CoreWindowController final : public WindowController, public DocumentWindowRole {
    Q_OBJECT
};

// One of the program's documents, with a document window and optional views.
class CoreDocument final : public Document, public AppDocument {
    Q_OBJECT

public:
    static inline const QString type = QStringLiteral("org.tervane.test-core");

    // The same for new documents, so they tie when sorted by date until a test sets other dates.
    QDateTime date = QDateTime::fromSecsSinceEpoch(0);
    QString tip;
    // Not owned: the fixture keeps the sidebar and the strip. Null stands for a document that
    // shows no such view.
    RecordingSidebar *sidebar = nullptr;
    RecordingTabStrip *strip = nullptr;
    // A test resets this to stand for a document without a text pane; textView() then returns
    // null.
    std::unique_ptr<PlainTextView> editor = std::make_unique<PlainTextView>();

    QDateTime sortDate() override { return date; }
    QString toolTip() const override { return tip; }
    DocumentSidebar *documentsViewController() const override { return sidebar; }
    DocumentTabStrip *tabViewController() const override { return strip; }
    EditorTextView *textView() const override { return editor.get(); }
    // The document commands the menus sent, by name.
    QStringList commands;
    void showInfo(QObject *) override { commands << QStringLiteral("showInfo"); }
    void showExtra() override { commands << QStringLiteral("showExtra"); }
    void showQuickLook(QObject *) override { commands << QStringLiteral("showQuickLook"); }
    void showPreview(QObject *) override { commands << QStringLiteral("showPreview"); }
    void previewExternal(QObject *) override { commands << QStringLiteral("previewExternal"); }
    void revealInFinder(QObject *) override { commands << QStringLiteral("revealInFinder"); }
    // Accepts any content and drops it: opening a file succeeds, but the editor's text stays
    // empty.
    bool readFromData(const QByteArray &, const QString &, PlatformError *) override { return true; }
    void makeWindowControllers() override {
        auto controller = std::make_unique<CoreWindowController>();
        if (editor) {
            editor->widget = new QWidget;
            controller->window()->setContentView(editor->widget);
        }
        addWindowController(std::move(controller));
    }
};

// The delegate (and with it the shared document controller) and the application, fresh for each
// test; the settings a test changes are removed afterwards.
class AppCoreTest : public ::testing::Test {
protected:
    AppCoreTest() {
        application.setDelegate(&delegate);
        // The "txt" extension is what lets tests open files on disk as CoreDocument.
        controller().registerDocumentType({CoreDocument::type, {QStringLiteral("txt")}, {}, [] {
                                               return std::make_unique<CoreDocument>();
                                           }});
    }
    ~AppCoreTest() override {
        for (Document *document : controller().documents())
            document->close();
        for (Window *window : WindowList::shared().orderedWindows())
            window->orderOut(nullptr);
        // Lets work put off by the closing run now, while the delegate and the application still
        // exist; members are destroyed after this body.
        pumpTurns(3);
        // A test that sets another key must add it here, or the value stays behind for the tests
        // after it.
        for (const char *key : {"SortDocuments", "MergeAllWindows", "OpenUntitled", "SyntaxExtensions"})
            Defaults().removeObjectForKey(QString::fromLatin1(key));
    }

    AppDocumentController &controller() { return delegate.documentController(); }
    // The number shows in the name: 1 gives "Untitled", 2 gives "Untitled 2". The cast relies on
    // CoreDocument being the type the fixture registers.
    CoreDocument *newDocument(int untitledNumber = 1) {
        PlatformError error;
        auto *document =
            static_cast<CoreDocument *>(controller().openUntitledDocumentAndDisplay(true, &error));
        document->setUntitledNumber(untitledNumber);
        return document;
    }
    static Window *windowOf(Document *document) { return DocumentWindowRole::windowOf(document); }
    // A sidebar and a tab strip showing a tab for each of `shown`, kept by the fixture.
    void attachViews(CoreDocument *document, const std::vector<Document *> &shown) {
        // The vector holds pointers to the doubles, so the raw pointer stays good when a later
        // call makes the vector grow.
        document->sidebar = sidebars.emplace_back(std::make_unique<RecordingSidebar>()).get();
        document->strip = strips.emplace_back(std::make_unique<RecordingTabStrip>()).get();
        for (Document *each : shown)
            document->strip->tabs.push_back(std::make_unique<RecordingTab>(each));
    }

    // Declared before `application`, which is given its address: members go in reverse order, so
    // the delegate outlives the application.
    AppDelegate delegate;
    Application application;
    // Entry i here and in `strips` comes from the same call of attachViews, which tests rely on
    // when they walk both by one index.
    std::vector<std::unique_ptr<RecordingSidebar>> sidebars;
    std::vector<std::unique_ptr<RecordingTabStrip>> strips;
};
