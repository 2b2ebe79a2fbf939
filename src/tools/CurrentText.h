#pragma once

class BasicTextView;
class DocumentPane;
namespace Documents {
class Document;
}

// What the tools act on: the current document (the main window's) when it is one of the
// program's, its editor pane and that pane's text view; each none when a link is missing.
namespace CurrentText {
Documents::Document *document();
DocumentPane *pane();
BasicTextView *textView();
} // namespace CurrentText
