#pragma once

class Storyboard;

// Registers the find window's controller under "Find" and the Edit menu's Find submenu's target.
void registerFindControllers(Storyboard &storyboard);
