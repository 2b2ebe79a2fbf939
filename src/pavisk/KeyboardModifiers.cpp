#include "pavisk/KeyboardModifiers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputEvent>
#include <QThread>

std::atomic<int> KeyboardModifiers::s_lastSeen{0};

void KeyboardModifiers::ensureInstalled() {
    static std::atomic<bool> installed{false};
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || installed.exchange(true))
        return;
    // Created in the application's thread so that it filters there and dies with it.
    QMetaObject::invokeMethod(
        application,
        [application] {
            auto *recorder = new KeyboardModifiers;
            recorder->setParent(application);
            application->installEventFilter(recorder);
        },
        QThread::currentThread() == application->thread() ? Qt::DirectConnection : Qt::QueuedConnection);
}

Qt::KeyboardModifiers KeyboardModifiers::current() {
    ensureInstalled();
    const QCoreApplication *application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread() &&
        qobject_cast<const QGuiApplication *>(application)) {
        const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
        s_lastSeen.store(int(modifiers), std::memory_order_relaxed);
        return modifiers;
    }
    return Qt::KeyboardModifiers(s_lastSeen.load(std::memory_order_relaxed));
}

bool KeyboardModifiers::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        s_lastSeen.store(int(static_cast<QInputEvent *>(event)->modifiers()), std::memory_order_relaxed);
        break;
    case QEvent::ApplicationDeactivate: // keys released elsewhere never reach us
        s_lastSeen.store(0, std::memory_order_relaxed);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool ShiftPressed() {
    return KeyboardModifiers::current().testFlag(Qt::ShiftModifier);
}

bool OptionPressed() {
    return KeyboardModifiers::current().testFlag(Qt::AltModifier);
}
