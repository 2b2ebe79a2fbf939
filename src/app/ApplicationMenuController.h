#pragma once

#include "platform/ui/MenuItemValidation.h"

#include <QObject>

// The application menu's target: the Preferences window and the update check. The update item
// shows only while a release feed is set (none by default).
class ApplicationMenuController final : public QObject, public MenuItemValidation {
    Q_OBJECT

public:
    // Brings the one Preferences window forward, made from the storyboard when there is none yet.
    Q_INVOKABLE void preferences(QObject *sender);
    // A check of the release feed that the user asked for; nothing is downloaded or run.
    Q_INVOKABLE void checkForUpdates(QObject *sender);

    bool validateMenuItem(MenuItem *item) override;
};
