#pragma once

class Storyboard;

// Registers the document window ("Document"): a DocumentWindowController whose content is the
// split view with the sidebar as item 0 and the editor pane ("Text", registered by the editor)
// as item 1; the tab strip ("Tab"); the extra window, destination of the editor pane's "ExtraSegue"; and the window shown
// while no document is open ("NoDocument").
void registerDocumentWindowControllers(Storyboard &storyboard);
