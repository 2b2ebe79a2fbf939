/*
 * Builds a titled window around the placeholder view, centred on the primary screen, and turns a
 * request to close it into a request to terminate the application.
 */
#include "windows/NoDocumentWindowController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "windows/NoDocumentView.h"

#include <QGuiApplication>
#include <QScreen>

NoDocumentWindowController::NoDocumentWindowController(QObject *parent)
    : WindowController(parent) {}

void NoDocumentWindowController::loadWindow() {
    auto window = std::make_unique<Window>();
    window->setTitle(title);
    window->setContentView(new NoDocumentView);
    QRect frame(QPoint(), size);
    // The available area leaves out panels and docks; without a primary screen the frame stays at
    // (0, 0).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        frame.moveCenter(screen->availableGeometry().center());
    window->setFrame(frame);
    setWindow(std::move(window));
}

bool NoDocumentWindowController::windowShouldClose(Window *) {
    if (Application *application = Application::instance())
        application->terminate(this);
    return false;
}
