/*
 * Ties a controller's lifetime to a unique_ptr that lives elsewhere: loading the window puts the
 * controller in, and destruction takes it out.
 */
#include "app/SingleInstanceWindowController.h"

#include "platform/ui/Window.h"

SingleInstanceWindowController::SingleInstanceWindowController(std::unique_ptr<WindowController> &field,
                                                               const QString &identifier, QObject *parent)
    : WindowController(parent)
    , m_field(field) {
    setRestorationIdentifier(identifier);
}

// reset() stores the new pointer before deleting the old controller, so a replaced controller
// finds its successor in the field and leaves it alone.
SingleInstanceWindowController::~SingleInstanceWindowController() {
    // Only when the field still holds this controller, and without destroying it twice.
    if (m_field.get() == this)
        (void)m_field.release();
}

void SingleInstanceWindowController::windowDidLoad() {
    WindowController::windowDidLoad();
    // Without this test a second load would call reset() with the pointer already held, which
    // deletes this controller.
    if (m_field.get() != this)
        m_field.reset(this);
}

bool SingleInstanceWindowController::windowShouldClose(Window *window) {
    // The window is hidden here, and the false answer stops the real close.
    window->orderOut(nullptr);
    return false;
}
