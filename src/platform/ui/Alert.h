#pragma once

#include "platform/ui/WindowDelegate.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class PlatformError;
class Window;

// A question with buttons, shown as a sheet on a window (or as a modal panel without one). The
// answer arrives in the completion: firstButtonReturn for the first button added, then +1 each.
// The alert deletes itself once answered, and goes with its window if that closes first. Escape
// and the window's close button press "Cancel" (the only button of an alert that has one).
class Alert final : public QObject, public WindowDelegate {
    Q_OBJECT

public:
    static constexpr int firstButtonReturn = 1000;
    // The answer of an alert whose window went away before anyone answered.
    static constexpr int abortResponse = -1000;
    // The message shows on one line up to this width; a longer one wraps.
    static constexpr int maximumLineWidth = 720;

    Alert();
    ~Alert() override;

    void setMessageText(const QString &text) { m_message = text; }
    QString messageText() const { return m_message; }
    void setInformativeText(const QString &text) { m_informative = text; }
    QString informativeText() const { return m_informative; }
    void addButtonWithTitle(const QString &title) { m_buttons.append(title); }
    QStringList buttonTitles() const { return m_buttons; }

    void beginSheetModalForWindow(Window *window, std::function<void(int)> completion);
    // The error's description and recovery suggestion with an OK button, on `window` (none: on
    // its own). A cancelled action is not an error to show: nothing appears and `done` runs.
    static void presentError(const PlatformError &error, Window *window, std::function<void()> done = {});
    // The alerts on screen, oldest first.
    static std::vector<Alert *> presentedAlerts();
    // Answers as if the button at `index` had been pressed.
    void pressButton(int index);
    // Presses "Cancel", or the only button; nothing for an alert with several and no "Cancel".
    void cancel();

    bool windowShouldClose(Window *window) override;
    void windowWillClose(Window *window) override;

private:
    void answer(int response);

    QString m_message;
    QString m_informative;
    QStringList m_buttons;
    std::unique_ptr<Window> m_window;
    QPointer<Window> m_parent;
    std::function<void(int)> m_completion;
    bool m_answered = false;
};
