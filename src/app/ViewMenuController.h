#pragma once

#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemValidation.h"

#include <QObject>
#include <QPointer>
#include <QString>

// The View menu's target. A toggle only flips its settings key: every open window observes the
// key and follows. Check marks are read from the keys when the menu validates. The theme items
// are made here from the theme list (tag = index) whenever the list changes.
class ViewMenuController final : public QObject, public MenuItemValidation {
    Q_OBJECT
    // The Theme submenu, connected by the main menu's description.
    Q_PROPERTY(Menu *themeMenu READ themeMenu WRITE setThemeMenu)

public:
    ViewMenuController();

    Q_INVOKABLE void statusBar(QObject *sender);
    Q_INVOKABLE void pathBar(QObject *sender);
    Q_INVOKABLE void tabBar(QObject *sender);
    Q_INVOKABLE void sidebar(QObject *sender);
    Q_INVOKABLE void lineNumbers(QObject *sender);
    Q_INVOKABLE void invisibleCharacters(QObject *sender);
    Q_INVOKABLE void pageGuide(QObject *sender);
    Q_INVOKABLE void wrapTextToPage(QObject *sender);
    // These two also tell the colouring, which follows notifications rather than the key.
    Q_INVOKABLE void syntaxColors(QObject *sender);
    Q_INVOKABLE void highlightCurrentLine(QObject *sender);
    // Stores the sender's tag as the current theme's index.
    Q_INVOKABLE void changeTheme(QObject *sender);
    // One more window on the current document's text; nothing without a document or pane.
    Q_INVOKABLE void extraWindow(QObject *sender);

    bool validateMenuItem(MenuItem *item) override;

    Menu *themeMenu() const { return m_themeMenu; }
    void setThemeMenu(Menu *menu);
    // The settings key each toggle action flips; "" for any other action.
    static QString keyForAction(const QString &action);

private:
    void buildThemeMenu();

    QPointer<Menu> m_themeMenu;
};
