#pragma once

#include "DocumentFixture.h"
#include "platform/ui/Application.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

class BasicTextView;
class CommandsViewController;

// Documents shown in test windows (the current one is the last shown), the tool windows'
// scenes in the storyboard, and the lists and tool windows a test leaves removed again.
class ToolsFixture : public DocumentFixture {
protected:
    ToolsFixture();
    ~ToolsFixture() override;

    // An untitled document with `text`, shown, so that it is the current document.
    Documents::Document *shown(const QString &text, Range selection = Range(0, 0));
    static BasicTextView &viewOf(Documents::Document *document);
    // The registered Commands window's editor, made when there is none; the window stays hidden.
    static CommandsViewController &commands();
    // Waits for the commands started so far to be presented.
    static void settle();

    static QVariantMap record(const QString &name, const QString &text);
    static QVariantList namesOf(const QVariantList &records);

    Application application;
};
