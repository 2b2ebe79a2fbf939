#pragma once

// The software-update check (implemented with the application menu's update command): a look at
// the release feed named in the settings, without blocking the main thread. Nothing is ever
// downloaded or run.
class UpdateChecking {
public:
    virtual void checkForUpdatesInBackground() = 0;
    // Whether there is anything to check (a feed is set).
    virtual bool canCheckForUpdates() const = 0;
    // The check the user asked for, which reports its outcome.
    virtual void checkForUpdates() = 0;

    virtual ~UpdateChecking() = default;
};
