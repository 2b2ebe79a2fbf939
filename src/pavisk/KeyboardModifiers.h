#pragma once

#include <QObject>
#include <atomic>

// Which modifier keys are down. The main thread asks the window system; other threads read the
// state of the last input event, which an application-wide event filter records.
class KeyboardModifiers : public QObject {
    Q_OBJECT
public:
    static Qt::KeyboardModifiers current();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardModifiers() = default;
    // Installs the recorder on the application once; safe from any thread.
    static void ensureInstalled();

    static std::atomic<int> s_lastSeen;
};

// True while a Shift key is held.
bool ShiftPressed();
// True while the Option (Alt) key is held; safe to call from a background thread.
bool OptionPressed();
