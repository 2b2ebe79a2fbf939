#pragma once

class Storyboard;

// Registers the find window's controller under "Find".
void registerFindControllers(Storyboard &storyboard);
