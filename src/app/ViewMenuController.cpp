/*
 * Acts on the View menu's items by changing settings, and derives the menu's look from those same
 * settings. The toggle methods flip a key, and validateMenuItem later finds that key through the
 * action's name to set the check mark. Theme items are rebuilt from the stored list, their tag
 * being the position in it. changeTheme stores that tag, and validation compares against it.
 */
#include "app/ViewMenuController.h"

#include "app/AppDocument.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/CurrentDocument.h"
#include "pavisk/Defaults.h"
#include "pavisk/Notification.h"
#include "platform/core/Localized.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "vintrel/SyntaxThemes.h"

#include <QHash>
#include <QVariantList>

namespace {
// Shared by the items buildThemeMenu makes and by validateMenuItem, which recognises theme items
// by it.
const QString changeThemeAction = QStringLiteral("changeTheme:");

// Serves validation only: the toggle methods name their keys themselves. A new toggle therefore
// needs its method and an entry here with the same key; without the entry its item is enabled but
// never checked.
const QHash<QString, QString> &toggleKeys() {
    static const QHash<QString, QString> keys{
        {QStringLiteral("statusBar:"), Prefs::showStatusBar},
        {QStringLiteral("pathBar:"), Prefs::showPathBar},
        {QStringLiteral("tabBar:"), Prefs::showTabBar},
        {QStringLiteral("sidebar:"), Prefs::showSidebar},
        {QStringLiteral("lineNumbers:"), Prefs::showLineNumbers},
        {QStringLiteral("invisibleCharacters:"), Prefs::showInvisibleCharacters},
        {QStringLiteral("pageGuide:"), Prefs::showPageGuide},
        {QStringLiteral("wrapTextToPage:"), Prefs::lineWrap},
        {QStringLiteral("syntaxColors:"), Prefs::showSyntaxColors},
        {QStringLiteral("highlightCurrentLine:"), Prefs::highlightLine},
    };
    return keys;
}

void flip(const QString &key) {
    Defaults().negateWithBoolKey(key);
}

// Flips the key, then posts `on` or `off` as the key now reads.
void flipAndPost(const QString &key, const QString &on, const QString &off) {
    const bool now = Defaults().negateWithBoolKey(key);
    NotificationCenter::defaultCenter().post(now ? on : off);
}
} // namespace

ViewMenuController::ViewMenuController() {
    // Covers later changes of the list. The first build comes from setThemeMenu, as there is no
    // menu yet at this point.
    Defaults().observe(Prefs::themes, this, [this] { buildThemeMenu(); });
}

QString ViewMenuController::keyForAction(const QString &action) {
    return toggleKeys().value(action);
}

void ViewMenuController::statusBar(QObject *) {
    flip(Prefs::showStatusBar);
}

void ViewMenuController::pathBar(QObject *) {
    flip(Prefs::showPathBar);
}

void ViewMenuController::tabBar(QObject *) {
    flip(Prefs::showTabBar);
}

void ViewMenuController::sidebar(QObject *) {
    flip(Prefs::showSidebar);
}

void ViewMenuController::lineNumbers(QObject *) {
    flip(Prefs::showLineNumbers);
}

void ViewMenuController::invisibleCharacters(QObject *) {
    flip(Prefs::showInvisibleCharacters);
}

void ViewMenuController::pageGuide(QObject *) {
    flip(Prefs::showPageGuide);
}

void ViewMenuController::wrapTextToPage(QObject *) {
    flip(Prefs::lineWrap);
}

// With the key off, flipping makes it true and turnOnSyntaxColors is posted; the next call makes
// it false and posts removeAllColors. The flip comes first, so receivers that read the key see the
// new value.
void ViewMenuController::syntaxColors(QObject *) {
    flipAndPost(Prefs::showSyntaxColors, Notification::turnOnSyntaxColors, Notification::removeAllColors);
}

void ViewMenuController::highlightCurrentLine(QObject *) {
    flipAndPost(Prefs::highlightLine, Notification::turnOnHighlightLine, Notification::resetHighlightLine);
}

void ViewMenuController::changeTheme(QObject *sender) {
    // A sender that is not a menu item, or is null, changes nothing.
    if (auto *item = qobject_cast<MenuItem *>(sender))
        Defaults().setInteger(item->tag(), Prefs::currentTheme);
}

void ViewMenuController::extraWindow(QObject *) {
    if (AppDocument *document = AppDocument::of(currentAppDocument()))
        document->showExtra();
}

bool ViewMenuController::validateMenuItem(MenuItem *item) {
    // With no document open every item validated here is disabled, theme items included, and its
    // mark is left as it was.
    if (documentController().documents().empty())
        return false;
    // Cleared first because the item may still carry the mark of an earlier validation; the
    // branches below only turn it on.
    item->setState(MenuItem::State::off);
    const QString action = item->action();
    if (action == changeThemeAction) {
        // With 2 stored, the item tagged 2 gets the mark and its siblings stay off.
        if (Defaults().integerForKey(Prefs::currentTheme) == item->tag())
            item->setState(MenuItem::State::on);
    } else if (const QString key = keyForAction(action); !key.isEmpty()) {
        if (Defaults().boolForKey(key))
            item->setState(MenuItem::State::on);
    }
    // Actions that are neither themes nor toggles, such as the extra window, arrive here enabled
    // and unmarked.
    return true;
}

void ViewMenuController::setThemeMenu(Menu *menu) {
    m_themeMenu = menu;
    // The list may have been stored long before the menu is connected, so the build does not wait
    // for a change.
    buildThemeMenu();
}

void ViewMenuController::buildThemeMenu() {
    // The QPointer is null before a menu is set and again once that menu is destroyed, while the
    // observer can still call this.
    if (!m_themeMenu)
        return;
    // Emptying the menu first makes a rebuild replace the items instead of appending a second set.
    m_themeMenu->removeAllItems();
    // A missing value or one that is not a list converts to an empty list, which leaves the menu
    // empty.
    const QVariantList themes = Defaults().objectForKey(Prefs::themes).toList();
    for (int index = 0; index < themes.size(); ++index) {
        MenuItem *item =
            m_themeMenu->addItem(SyntaxThemes::displayName(themes.at(index), index), changeThemeAction);
        item->setTag(index);
        item->setTarget(this);
    }
}
