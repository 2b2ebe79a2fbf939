/*
 * Looks up the Application object at each call, and goes to Qt's own beep when there is none.
 */
#include "pavisk/Beep.h"

#include "platform/ui/Application.h"

#include <QApplication>

void Beep() {
    if (Application *application = Application::instance())
        application->beep();
    else
        QApplication::beep();
}
