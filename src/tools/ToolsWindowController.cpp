/*
 * Builds the panel windows of the two record list editors. The shared base class loads and titles
 * the window and asks the subclass, through makeContentViewController(), for the view controller
 * to put in it. The subclasses supply the storyboard identifier, the title, the frame autosave
 * name and the App field that they pass on to the single-instance base.
 */
#include "tools/ToolsWindowController.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "platform/core/Localized.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "tools/CommandsViewController.h"
#include "tools/SnippetsViewController.h"

ToolsWindowController::ToolsWindowController(std::unique_ptr<WindowController> &field,
                                             const QString &identifier, QString title, QString autosaveName)
    : SingleInstanceWindowController(field, identifier)
    , m_title(std::move(title)) {
    setWindowFrameAutosaveName(autosaveName);
}

// The subclass's controller is made here and not in the constructor, where a virtual call could
// not reach the subclass yet. The storyboard is set while `content` still owns the controller,
// since the move after it leaves `content` null.
void ToolsWindowController::loadWindow() {
    auto window = std::make_unique<Window>(Window::Kind::panel);
    std::unique_ptr<ViewController> content = makeContentViewController();
    content->setStoryboard(storyboard());
    window->setContentViewController(std::move(content));
    window->setFrame(QRect(120, 120, 640, 420));
    setWindow(std::move(window));
}

void ToolsWindowController::windowDidLoad() {
    SingleInstanceWindowController::windowDidLoad();
    if (Window *shown = window())
        shown->setTitle(LString(m_title));
}

SnippetsWindowController::SnippetsWindowController()
    : ToolsWindowController(app().snippetsWindowController, Const::Storyboard::snippets,
                            QStringLiteral("Snippets"), QStringLiteral("SnippetsWindow")) {}

// Null when the content view controller is absent or of another class, so check the result.
SnippetsViewController *SnippetsWindowController::snippetsViewController() const {
    return qobject_cast<SnippetsViewController *>(contentViewController());
}

std::unique_ptr<ViewController> SnippetsWindowController::makeContentViewController() const {
    return std::make_unique<SnippetsViewController>();
}

CommandsWindowController::CommandsWindowController()
    : ToolsWindowController(app().commandsWindowController, Const::Storyboard::commands,
                            QStringLiteral("Commands"), QStringLiteral("CommandsWindow")) {}

CommandsViewController *CommandsWindowController::commandsViewController() const {
    return qobject_cast<CommandsViewController *>(contentViewController());
}

std::unique_ptr<ViewController> CommandsWindowController::makeContentViewController() const {
    return std::make_unique<CommandsViewController>();
}
