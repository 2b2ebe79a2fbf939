#include "platform/text/InputContextWarmUp.h"

#include "platform/core/Dispatch.h"

#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

namespace {
// Late enough to stay out of the turns that open and first paint a window.
constexpr double warmUpDelay = 0.3;

bool focusTakesInputMethod() {
    QObject *focus = QGuiApplication::focusObject();
    if (!focus)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}
} // namespace

void InputContextWarmUp::scheduleOnce() {
    if (s_scheduled)
        return;
    s_scheduled = true;
    Delay(warmUpDelay, &InputContextWarmUp::warmUp);
}

void InputContextWarmUp::warmUp() {
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    QPlatformInputContext *context = integration ? integration->inputContext() : nullptr;
    // Only the compose context: it reads its table lazily and does nothing else with a key that
    // has no symbol. Other input methods (IBus) forward keys to their daemon and send them back.
    if (!context || qstrcmp(context->metaObject()->className(), "QComposeInputContext") != 0)
        return;
    // It looks at keys only while the keyboard is with a view that takes input methods.
    if (!focusTakesInputMethod()) {
        s_scheduled = false;
        return;
    }
    // No key symbol (0) matches no compose sequence, so the context's state stays as it was.
    const QKeyEvent noKey(QEvent::KeyPress, 0, Qt::NoModifier, 0, 0, 0);
    context->filterEvent(&noKey);
}
