#pragma once

class BasicTextView;
class Document;

// The current document as the menus see it: the document controller's current document when it
// is one of the program's, else none.
Document *currentAppDocument();
// The text view of the current document's editor pane; none without a document or pane.
BasicTextView *currentTextView();
