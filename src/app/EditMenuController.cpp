/*
 * Passes the line selection commands to the current text view, doing nothing when there is none,
 * and opens the shared find window.
 */
#include "app/EditMenuController.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/CurrentDocument.h"
#include "pavisk/TextCommands.h"
#include "platform/ui/MenuItem.h"

void EditMenuController::selectLine(QObject *) {
    if (BasicTextView *textView = currentTextView())
        Text::selectLine(textView);
}

void EditMenuController::selectMore(QObject *) {
    if (BasicTextView *textView = currentTextView())
        Text::selectMore(textView);
}

void EditMenuController::advancedFindAndReplace(QObject *) {
    app().showSingleInstanceWindow(&App::findWindowController, Const::Storyboard::find);
}

bool EditMenuController::validateMenuItem(MenuItem *item) {
    // The pointer serves as the condition: other items are enabled only while a text view is
    // current.
    return item->action() == QLatin1String("advancedFindAndReplace:") || currentTextView();
}
