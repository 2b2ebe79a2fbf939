#pragma once

class Storyboard;

// Registers the print panel's accessory ("Print"), the HTML preview and the Quick Look window, and installs the
// printed view that the document's print operation makes.
void registerOutputControllers(Storyboard &storyboard);
