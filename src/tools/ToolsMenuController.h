#pragma once

#include "pavisk/BasicTextView.h"
#include "platform/core/Range.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemValidation.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QColorDialog;

// The target of the Tools menu: keeps the Snippets and Commands submenus in step with the two
// lists, inserts a snippet or runs a command when one is picked, opens the Snippets and Commands
// windows (starting a new record there), makes a snippet from the selection, runs the current
// text or the selection as a command, toggles the hex view, moves between functions, fills the
// Functions submenu, and inserts colours picked in the colour dialog. One for the application;
// main thread.
// The main menu's description names it as the Tools items' target and connects its two outlets.
class ToolsMenuController final : public QObject, public MenuItemValidation {
    Q_OBJECT
    Q_PROPERTY(Menu *snippetsMenu READ snippetsMenu WRITE setSnippetsMenu)
    Q_PROPERTY(Menu *commandsMenu READ commandsMenu WRITE setCommandsMenu)

public:
    explicit ToolsMenuController(QObject *parent = nullptr);
    ~ToolsMenuController() override;

    // The submenus that list the records after their fixed items. Connecting one wakes the
    // controller (awakeFromNib).
    Menu *snippetsMenu() const { return m_snippetsMenu; }
    void setSnippetsMenu(Menu *menu);
    Menu *commandsMenu() const { return m_commandsMenu; }
    void setCommandsMenu(Menu *menu);

    // Once per instance: starts observing both lists and builds both submenus on the next turn.
    void awakeFromNib();

    void buildSnippetsMenu();
    void buildCommandsMenu();

    Q_INVOKABLE void snippets(QObject *sender);
    Q_INVOKABLE void commands(QObject *sender);
    Q_INVOKABLE void functions(QObject *sender);
    Q_INVOKABLE void snippetShortcutFired(QObject *sender);
    Q_INVOKABLE void commandShortcutFired(QObject *sender);
    Q_INVOKABLE void createSnippetFromSelection(QObject *sender);
    Q_INVOKABLE void newSnippet(QObject *sender);
    Q_INVOKABLE void newCommand(QObject *sender);
    Q_INVOKABLE void editSnippets(QObject *sender);
    Q_INVOKABLE void editCommands(QObject *sender);
    Q_INVOKABLE void runCurrentText(QObject *sender);
    Q_INVOKABLE void runSelectionInline(QObject *sender);
    Q_INVOKABLE void hexView(QObject *sender);
    Q_INVOKABLE void previousFunction(QObject *sender);
    Q_INVOKABLE void nextFunction(QObject *sender);
    // Shows the colour dialog above the current document's window (or hides it when it is
    // active); each showing starts a session of picks.
    Q_INVOKABLE void insertColorValue(QObject *sender);
    // `sender` is the colour dialog. The first pick of a session replaces the selection and
    // selects the inserted value; a later pick replaces that value while it is still there and
    // selected, so the whole session is one undo step.
    Q_INVOKABLE void insertColor(QObject *sender);

    bool validateMenuItem(MenuItem *item) override;

    // The colour dialog, made on first use.
    QColorDialog *colorPanel();

    // The text of a colour as inserted: "rgb(r,g,b)", each component 0...255 cut toward zero.
    static QString colorText(const QColor &color);

private:
    void buildMenu(Menu *menu, const QString &key, const QString &action);
    void observe(const QString &key);

    QPointer<Menu> m_snippetsMenu;
    QPointer<Menu> m_commandsMenu;
    bool m_awake = false;
    QPointer<QColorDialog> m_colorPanel;
    // What the session's last pick inserted, where; none before its first pick.
    struct ColorSession {
        QPointer<BasicTextView> view;
        Range replaced; // the selection the first pick replaced
        QString inserted;
    };
    std::optional<ColorSession> m_colorSession;
};
