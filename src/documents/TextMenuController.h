#pragma once

#include "documents/EncodingUndo.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuDelegate.h"
#include "platform/ui/MenuItemValidation.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class BasicTextView;
class Storyboard;

namespace Documents {
class Document;
}

// The target of every item of the Text menu, and its delegate: fills the syntax, text-encoding and
// reload-with-encoding submenus the first time the menu opens, validates and checks the items for
// the current document and carries the commands out on it. Encoding changes and reloads are undone
// and redone through EncodingUndo records on the document's own undo stack, so an undo always acts
// on the document that made it. Main thread only.
class TextMenuController final : public QObject, public MenuItemValidation, public MenuDelegate {
    Q_OBJECT
    Q_PROPERTY(Menu *syntaxMenu READ syntaxMenu WRITE setSyntaxMenu)
    Q_PROPERTY(Menu *textEncodingMenu READ textEncodingMenu WRITE setTextEncodingMenu)
    Q_PROPERTY(
        Menu *reloadTextWithEncodingMenu READ reloadTextWithEncodingMenu WRITE setReloadTextWithEncodingMenu)

public:
    // Registers the controller under its class name, which the main menu's description names.
    static void registerIn(Storyboard &storyboard);

    Q_INVOKABLE void syntaxMenuChanged(QObject *sender);
    Q_INVOKABLE void changeTextEncoding(QObject *sender);
    Q_INVOKABLE void reloadTextWithEncoding(QObject *sender);
    Q_INVOKABLE void transformations(QObject *sender);
    Q_INVOKABLE void sortAscending(QObject *sender);
    Q_INVOKABLE void sortDescending(QObject *sender);
    Q_INVOKABLE void shiftLeft(QObject *sender);
    Q_INVOKABLE void shiftRight(QObject *sender);
    Q_INVOKABLE void removeNeedlessWhitespace(QObject *sender);
    Q_INVOKABLE void entab(QObject *sender);
    Q_INVOKABLE void detab(QObject *sender);
    Q_INVOKABLE void goToLine(QObject *sender);
    Q_INVOKABLE void closeTag(QObject *sender);
    Q_INVOKABLE void commentOrUncomment(QObject *sender);
    Q_INVOKABLE void removeLineEndings(QObject *sender);
    Q_INVOKABLE void interchangeAdjacentCharacters(QObject *sender);
    Q_INVOKABLE void prepareForXML(QObject *sender);
    Q_INVOKABLE void makeTextBigger(QObject *sender);
    Q_INVOKABLE void makeTextSmaller(QObject *sender);
    Q_INVOKABLE void unique(QObject *sender);
    Q_INVOKABLE void duplicateLine(QObject *sender);
    Q_INVOKABLE void moveUp(QObject *sender);
    Q_INVOKABLE void moveDown(QObject *sender);
    Q_INVOKABLE void newTag(QObject *sender);
    Q_INVOKABLE void fold(QObject *sender);
    Q_INVOKABLE void unfold(QObject *sender);
    Q_INVOKABLE void unfoldAll(QObject *sender);

    bool validateMenuItem(MenuItem *item) override;
    // Builds the three submenus once; later openings leave them as they are.
    void menuNeedsUpdate(Menu *menu) override;

    // The apply steps of the two encoding commands: each registers its inverse on the document's
    // undo stack, then applies the record to that document.
    void performUndoRedoChangeTextEncoding(Documents::Document *document, const EncodingUndo &record);
    void performUndoRedoReloadTextWithEncoding(Documents::Document *document, const EncodingUndo &record);

    Menu *syntaxMenu() const { return m_syntaxMenu; }
    void setSyntaxMenu(Menu *menu) { m_syntaxMenu = menu; }
    Menu *textEncodingMenu() const { return m_textEncodingMenu; }
    void setTextEncodingMenu(Menu *menu) { m_textEncodingMenu = menu; }
    Menu *reloadTextWithEncodingMenu() const { return m_reloadTextWithEncodingMenu; }
    void setReloadTextWithEncodingMenu(Menu *menu) { m_reloadTextWithEncodingMenu = menu; }
    bool hasBuiltMenus() const noexcept { return m_hasBuiltMenus; }

private:
    static void changeTextSize(double step);
    struct GroupedItem {
        QString group;
        QString title;
        qint64 tag;
    };
    // Every item, sending `action` with its tag, in submenus by group.
    void fillGroupedMenu(Menu *menu, const std::vector<GroupedItem> &items, const QString &action);

    QPointer<Menu> m_syntaxMenu;
    QPointer<Menu> m_textEncodingMenu;
    QPointer<Menu> m_reloadTextWithEncodingMenu;
    bool m_hasBuiltMenus = false;
};
