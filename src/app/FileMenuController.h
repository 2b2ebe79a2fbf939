#pragma once

#include "platform/ui/MenuItemValidation.h"

#include <QObject>

class Document;

// The File menu's target for the commands on the current document: its HTML preview and Quick
// Look windows, the file in its default application or the file manager, the information panel
// and the Share submenu, filled with the services that take the document's items at every
// validation. Without a current document every command does nothing.
class FileMenuController final : public QObject, public MenuItemValidation {
    Q_OBJECT

public:
    Q_INVOKABLE void preview(QObject *sender);
    Q_INVOKABLE void previewExternal(QObject *sender);
    Q_INVOKABLE void quickLook(QObject *sender);
    Q_INVOKABLE void revealInFinder(QObject *sender);
    Q_INVOKABLE void info(QObject *sender);
    // The submenu does the work.
    Q_INVOKABLE void share(QObject *sender);
    // The sender is an item of the Share submenu, representing its service.
    Q_INVOKABLE void shareFromService(QObject *sender);

    bool validateMenuItem(MenuItem *item) override;

    // The external preview's title, "Preview - " and the name of the file's default application,
    // or "Preview" alone when `document` has no file or the file no application (`available`
    // false: the command cannot run). Every menu offering the command titles it so.
    static QString externalPreviewTitle(const Document *document, bool *available);

private:
    void fillShareMenu(MenuItem *item, Document *document);
};
