#pragma once

class Storyboard;

// Registers the print panel's accessory ("Print") and installs the printed view that the
// document's print operation makes.
void registerOutputControllers(Storyboard &storyboard);
