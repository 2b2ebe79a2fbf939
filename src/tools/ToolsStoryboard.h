#pragma once

class Storyboard;

// The Snippets and Commands windows ("Snippets", "Commands"), the command result view
// ("CommandResult", shown in a window of its own by "CommandResultSegue") and the Tools menu's
// controller ("ToolsMenuController", which the main menu's description names). The tool windows,
// which the shared state keeps, are closed as the application quits, while it still exists.
void registerToolsControllers(Storyboard &storyboard);
