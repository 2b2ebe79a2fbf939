#pragma once

#include <QPointer>

class Menu;
namespace Documents {
class Document;
}

// The commands on one document that the sidebar's and the tabs' context menus offer: a title item
// (the document's name in bold), a separator, then Info, Show in File Manager (for a file that is
// not in cloud storage), Preview (the file in its default application, titled and enabled as in
// the File menu) and Quick Look, each sent to the document when chosen.
class DocumentContextMenu {
public:
    // Adds the title and separator to `menu`.
    static void addTitle(Menu *menu, const Documents::Document *document);
    // Adds the four commands.
    static void addCommands(Menu *menu, const QPointer<Documents::Document> &document);
};
