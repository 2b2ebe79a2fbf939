#pragma once

#include "platform/text/AttributeDictionary.h"
#include "platform/ui/WindowController.h"
#include "vintrel/SyntaxInfo.h"

#include <QString>
#include <QUrl>
#include <QVariantList>
#include <memory>
#include <vector>

class Document;

// The shared state of the application: the single-instance window controllers, the two process
// phases, the syntax list with the user's extensions, and the list orders every document list
// shows. One instance, app(); main thread only.
class App {
public:
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    // The cloud documents folder, "" until (and unless) the lookup at start-up finds one.
    QString ubiquitiosPath;

    // Each filled by its controller when its window has loaded, replacing an earlier one; the
    // controller clears its field when destroyed (only when it still holds itself).
    std::unique_ptr<WindowController> snippetsWindowController;
    std::unique_ptr<WindowController> commandsWindowController;
    std::unique_ptr<WindowController> findWindowController;
    std::unique_ptr<WindowController> preferencesWindowController;

    // The controller in `field`; when there is none, `identifier` is instantiated from the
    // storyboard first, and its controller enters itself into the field as its window loads (a
    // controller that does not is dropped). None when no controller is there.
    WindowController *singleInstanceWindowController(std::unique_ptr<WindowController> App::*field,
                                                     const QString &identifier);
    // Brings back the single-instance window whose storyboard identifier a saved session names;
    // any other identifier is ignored.
    void restoreSingleInstanceWindow(const QString &identifier);
    // The same, brought forward; beeps when no controller is there.
    void showSingleInstanceWindow(std::unique_ptr<WindowController> App::*field, const QString &identifier);

    // Each goes from false to true once, never back.
    bool hasFinishedStartup = false;
    bool isTerminating = false;

    // The title item of the sidebar's and tabs' context menus.
    const AttributeDictionary &contextualMenuTitleAttributes() const;
    // Removed when merged windows are split again.
    QUrl securityBookmarksURL() const;

    std::vector<SyntaxInfo> syntaxArray;

    // The open documents in the order of "SortDocuments" (a stored value outside the enumeration
    // takes the registered one); empty when an open document is not one of the program's. Equal keys keep the
    // document controller's order.
    std::vector<Document *> sortedDocuments() const;
    // The syntax list with the extensions of "SyntaxExtensions" put in.
    void updateSyntaxArray();
    // The selected text alone, or else the whole text followed by the file URL when there is one.
    static QVariantList sharingItems(Document *document);
    // Looks the cloud folder up; runs off the main thread and stores the result on it.
    void updateUbiquitiosPath();

private:
    friend App &app();

    App() = default;
};

// The one App, made on first use and kept to the end of the process.
App &app();
