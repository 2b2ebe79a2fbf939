/*
 * Builds and clears the state that tests of the tools share: storyboard scenes, tool window
 * controllers, stored lists and running commands.
 */
#include "ToolsFixture.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "app/MainStoryboard.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Const.h"
#include "pavisk/Defaults.h"
#include "support/TurnPump.h"
#include "tools/CommandRun.h"
#include "tools/CommandsViewController.h"
#include "tools/RecordList.h"
#include "tools/ToolsStoryboard.h"

#include <QThreadPool>

ToolsFixture::ToolsFixture() {
    // A function-local static is initialised once per process, so the scenes are registered once
    // although this constructor runs for each test.
    static const bool registered = [] {
        registerToolsControllers(storyboard());
        return true;
    }();
    (void)registered;
}

ToolsFixture::~ToolsFixture() {
    // Commands finish and are presented while the window controllers still exist; only then are
    // the slots emptied and the lists removed.
    settle();
    CommandRun::endAll();
    app().snippetsWindowController.reset();
    app().commandsWindowController.reset();
    for (const QString &key : {Prefs::snippets, Prefs::commands, Prefs::runText})
        Defaults().removeObjectForKey(key);
}

Documents::Document *ToolsFixture::shown(const QString &text, Range selection) {
    Documents::Document *document = untitled();
    document->makeWindowControllers();
    document->showWindows();
    BasicTextView &view = viewOf(document);
    // The text goes in first because the selection is a range within it.
    view.setString(text);
    view.setSelectedRange(selection);
    return document;
}

BasicTextView &ToolsFixture::viewOf(Documents::Document *document) {
    return *document->textViewController()->textView();
}

CommandsViewController &ToolsFixture::commands() {
    return *CommandsViewController::shared(false);
}

void ToolsFixture::settle() {
    // This blocks the thread, so whatever the workers queued for it is delivered only by the turns
    // pumped afterwards.
    QThreadPool::globalInstance()->waitForDone();
    turnUntil([] { return CommandRun::runningCount() == 0; });
    pumpTurns(3);
}

QVariantMap ToolsFixture::record(const QString &name, const QString &text) {
    return {{Const::Key::name, name}, {Const::Key::text, text}};
}

QVariantList ToolsFixture::namesOf(const QVariantList &records) {
    QVariantList names;
    for (const QVariant &one : records)
        names.append(RecordList::string(one.toMap(), Const::Key::name));
    return names;
}
