/*
 * Checks that OptionPressed and ShiftPressed, called from a background thread, report the
 * modifiers carried by the last key event delivered on the main thread.
 */
#include "pavisk/KeyboardModifiers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <thread>

namespace {

std::pair<bool, bool> pressedOnAnotherThread() {
    std::pair<bool, bool> pressed;
    // Joining before pressed is read keeps the captured reference valid and the read free of a
    // race.
    std::thread([&pressed] { pressed = {OptionPressed(), ShiftPressed()}; }).join();
    return pressed;
}

} // namespace

TEST(KeyboardModifiers, BackgroundThreadsSeeTheLastInputEvent) {
    OptionPressed(); // installs the recorder on this, the main, thread
    QObject receiver;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(&receiver, &press);
    EXPECT_EQ(pressedOnAnotherThread(), std::make_pair(true, false));

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(&receiver, &release);
    EXPECT_EQ(pressedOnAnotherThread(), std::make_pair(false, false));
}
