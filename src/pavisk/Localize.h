#pragma once

class QMenuBar;

namespace Localize {
// Replaces the title of every menu and item of `menuBar`, submenus included, by its LString.
void localizeMainMenu(QMenuBar *menuBar);
} // namespace Localize
