#pragma once

class Storyboard;

// Registers the main menu's controllers of the application core in `storyboard` under their class
// names, which the main menu's description names as targets and delegates.
void registerMenuControllers(Storyboard &storyboard);
