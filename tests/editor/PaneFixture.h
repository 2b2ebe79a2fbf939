#pragma once

#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "documents/Document.h"
#include "documents/ExtraWindowControllerRole.h"
#include "editor/DocumentViewer.h"
#include "editor/EditorStoryboard.h"
#include "editor/InfoPopoverAnchor.h"
#include "editor/PaneStatusBar.h"
#include "editor/PathViewController.h"
#include "editor/TextViewController.h"
#include "pavisk/Defaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"
#include "support/FakeClock.h"
#include "support/TurnPump.h"

#include <QPointer>
#include <gtest/gtest.h>

// The status bar as far as the pane sees it: the pane it was given.
class TestStatusBar final : public ViewController, public PaneStatusBar {
    Q_OBJECT
public:
    void setTextViewController(TextViewController *pane) override { this->pane = pane; }
    QPointer<TextViewController> pane;
};

// A path bar that counts what it is told to show.
class CountingPathBar final : public PathViewController {
    Q_OBJECT
public:
    void updateURL(const QUrl &url) override {
        shown.append(url);
        PathViewController::updateURL(url);
    }
    QList<QUrl> shown;
};

// A panel (information, hex, go to line) or the content of a preview or Quick Look window.
class TestViewer final : public ViewController, public DocumentViewer {
    Q_OBJECT
public:
    void setDocument(Documents::Document *document) override {
        this->document = document;
        ++handovers;
    }
    QPointer<Documents::Document> document;
    int handovers = 0;
};

// A window whose content is a TestViewer, as the preview and Quick Look windows are.
class TestViewerWindow final : public WindowController {
    Q_OBJECT
public:
    TestViewer *viewer() const { return qobject_cast<TestViewer *>(contentViewController()); }

protected:
    void loadWindow() override {
        auto window = std::make_unique<Window>();
        window->setContentViewController(std::make_unique<TestViewer>());
        setWindow(std::move(window));
    }
};

// An extra window: it records the document it was given and, like the real one, leaves its
// document's list when closed.
class TestExtraWindow final : public WindowController,
                              public ExtraWindowControllerRole {
    Q_OBJECT
public:
    void setExtraDocument(Documents::Document *document) override {
        m_document = document;
        ++handovers;
    }
    Documents::Document *extraDocument() const override { return m_document; }
    DocumentPane *textViewController() const override { return nullptr; }
    Syntax *syntax() const override { return nullptr; }
    void setSyntax(std::unique_ptr<Syntax>) override {}
    void close() override { WindowController::close(); }
    void updateChangeCount() override {}
    int handovers = 0;

private:
    QPointer<Documents::Document> m_document;
};

// A document window whose toolbar shows the Info item as `anchor`, or hides it (none).
class TestDocumentWindow final : public WindowController, public InfoPopoverAnchor {
    Q_OBJECT
public:
    QWidget *visibleToolbarItemView(const QString &identifier) const override {
        return identifier == Const::Toolbar::info ? anchor.data() : nullptr;
    }
    QPointer<QWidget> anchor;
};

// An editor pane from a storyboard of its own (the editor's registrations, a status bar and the
// segue destinations as test doubles), shown offscreen with known settings. Time is a fake clock.
class PaneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        set(Prefs::textFont, QStringLiteral("DejaVu Sans Mono 13"));
        set(Prefs::showLineNumbers, true);
        set(Prefs::lineWrap, true);
        set(Prefs::showStatusBar, true);
        set(Prefs::showPathBar, false);
        Editor::registerEditorControllers(board);
        board.registerController(Const::Storyboard::status, [] { return std::make_unique<TestStatusBar>(); });
        board.registerController(Const::Storyboard::path, [] { return std::make_unique<CountingPathBar>(); });
        for (const QString &panel :
             {Editor::Destination::hex, Editor::Destination::info, Editor::Destination::goToLine})
            board.registerController(panel, [] { return std::make_unique<TestViewer>(); });
        for (const QString &window : {Editor::Destination::preview, Editor::Destination::quickLook})
            board.registerController(window, [] { return std::make_unique<TestViewerWindow>(); });
        board.registerController(Editor::Destination::extra,
                                 [] { return std::make_unique<TestExtraWindow>(); });
        pane = board.instantiate<TextViewController>(Const::Storyboard::text);
        pane->view()->resize(640, 400);
        pane->view()->show();
        pumpTurns(2);
    }

    void TearDown() override {
        pane.reset();
        document.reset();
        pumpTurns(2);
        for (const QString &key : written)
            Defaults().removeObjectForKey(key);
    }

    void set(const QString &key, const QVariant &value) {
        written.append(key);
        Defaults().setObject(value, key);
    }

    // Lets the clock run past every animation and delayed refit.
    void settle() {
        for (int step = 0; step < 40; ++step) {
            clock.advance(0.02);
            pumpTurns(2);
        }
    }

    Documents::Document *attachDocument() {
        document = std::make_unique<Documents::Document>();
        pane->setDocument(document.get());
        return document.get();
    }

    Application application;
    FakeClock clock;
    Storyboard board{QStringLiteral("Test")};
    std::unique_ptr<Documents::Document> document;
    std::unique_ptr<TextViewController> pane;
    QStringList written;
};
