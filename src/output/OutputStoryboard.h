#pragma once

#include <QString>

class Storyboard;

// The compare window's controller, and the object the main menu's Compare item targets.
inline const QString compareIdentifier = QStringLiteral("Compare");
inline const QString comparePresenterIdentifier = QStringLiteral("CompareWindowPresenter");

// Registers the print panel's accessory ("Print"), the HTML preview, the Quick Look and the compare windows,
// and installs the printed view that the document's print operation makes.
void registerOutputControllers(Storyboard &storyboard);
