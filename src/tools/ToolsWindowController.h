#pragma once

#include "app/SingleInstanceWindowController.h"

#include <QSize>
#include <QString>
#include <memory>

class ViewController;

// A window of one record list editor, at most one per process. The window is a panel, so the
// document window stays the main window and the editor's actions reach the document the user
// works in.
class ToolsWindowController : public SingleInstanceWindowController {
    Q_OBJECT

protected:
    ToolsWindowController(std::unique_ptr<WindowController> &field, const QString &identifier, QString title,
                          QString autosaveName);

    virtual std::unique_ptr<ViewController> makeContentViewController() const = 0;
    void loadWindow() override;
    void windowDidLoad() override;

private:
    QString m_title;
};

class SnippetsWindowController final : public ToolsWindowController {
    Q_OBJECT

public:
    SnippetsWindowController();
    class SnippetsViewController *snippetsViewController() const;

protected:
    std::unique_ptr<ViewController> makeContentViewController() const override;
};

class CommandsWindowController final : public ToolsWindowController {
    Q_OBJECT

public:
    CommandsWindowController();
    class CommandsViewController *commandsViewController() const;

protected:
    std::unique_ptr<ViewController> makeContentViewController() const override;
};
