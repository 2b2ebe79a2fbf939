#pragma once

#include "platform/ui/WindowController.h"

#include <QSize>
#include <QString>

class Window;

// The window shown while no document is open: the no-document view under the main menu, so the
// application stays reachable (here the menus live in the windows). It stands for the
// application, not a document: no document, no document-window role, no restorable state. The
// user closing it quits through the application's terminate path.
class NoDocumentWindowController final : public WindowController {
    Q_OBJECT

public:
    static inline const QString title = QStringLiteral("Tervane");
    static constexpr QSize size{480, 320};

    explicit NoDocumentWindowController(QObject *parent = nullptr);

    // Asks the application to terminate and keeps the window: if quitting is given up, the
    // application must stay reachable.
    bool windowShouldClose(Window *window) override;

protected:
    void loadWindow() override;
};
