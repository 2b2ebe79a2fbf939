#pragma once

#include "app/AppConst.h"
#include "app/AppDelegate.h"
#include "app/AppPrefs.h"
#include "documents/Document.h"
#include "documents/TextStorage.h"
#include "editor/EditorStoryboard.h"
#include "editor/StatusViewController.h"
#include "editor/TextViewController.h"
#include "pavisk/Defaults.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "support/FakeClock.h"
#include "support/TurnPump.h"

#include <QLineEdit>
#include <QThreadPool>
#include <gtest/gtest.h>

// An editor pane with the editor's real registrations (status bar and panels), shown offscreen,
// showing an untitled document, with the program's own delegate and document controller. Time is a fake
// clock; settings written are removed afterwards.
class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        application.setDelegate(&delegate);
        set(Prefs::textFont, QStringLiteral("DejaVu Sans Mono 13"));
        set(Prefs::showStatusBar, true);
        set(Prefs::showPathBar, false);
        set(Prefs::lineWrap, true);
        set(Prefs::StatusBar::position, false);
        set(Prefs::StatusBar::words, false);
        Editor::registerEditorControllers(board);
        pane = board.instantiate<TextViewController>(Const::Storyboard::text);
        pane->view()->resize(640, 400);
        pane->view()->show();
        document = std::make_unique<Documents::Document>();
        document->setTextViewController(pane.get());
        pumpTurns(2);
    }

    void TearDown() override {
        pane.reset();
        document.reset();
        settle();
        for (const QString &key : written)
            Defaults().removeObjectForKey(key);
    }

    void set(const QString &key, const QVariant &value) {
        written.append(key);
        Defaults().setObject(value, key);
    }

    StatusViewController *statusBar() const {
        return qobject_cast<StatusViewController *>(pane->statusViewController());
    }

    // The text as typed would leave it, with `selection` selected.
    void show(const QString &text, const QList<Range> &selection) {
        pane->textView()->setString(text);
        pane->textView()->setSelectedRanges(selection);
    }

    // Every count and background task done, and its result handed to the main thread.
    void settle() {
        if (pane && statusBar())
            statusBar()->operationQueue().waitUntilAllOperationsAreFinished();
        QThreadPool::globalInstance()->waitForDone();
        pumpTurns(3);
    }

    QString statusText() {
        settle();
        return statusBar()->statusBarTextField()->text();
    }

    // First, so that its document controller is the shared one while the test runs (a document
    // with a file reports to it).
    AppDelegate delegate;
    Application application;
    FakeClock clock;
    Storyboard board{QStringLiteral("Test")};
    std::unique_ptr<Documents::Document> document;
    std::unique_ptr<TextViewController> pane;
    QStringList written;
};
