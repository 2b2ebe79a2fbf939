#pragma once

#include <QPointer>

class Menu;
namespace Documents {
class Document;
}

// The commands on one document that the sidebar's and the tabs' context menus offer: a title item
// (the document's name in bold), a separator, then Info, Reveal in Finder (for a file that is
// not in cloud storage), Preview and Quick Look, each sent to the document when chosen.
class DocumentContextMenu {
public:
    // Adds the title and separator to `menu`.
    static void addTitle(Menu *menu, const Documents::Document *document);
    // Adds the four commands.
    static void addCommands(Menu *menu, const QPointer<Documents::Document> &document);
};
