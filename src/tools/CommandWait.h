#pragma once

#include "pavisk/Task.h"

class CommandJob;
class QWidget;

// Runs a command for a caller that needs its outcome before going on, without freezing the
// program: the process runs on a thread of its own while the main thread waits in an event loop
// that takes no user input. When the run lasts, a window-modal progress dialog lets the user
// cancel it, which ends the process group.
class CommandWait {
public:
    // How long a run goes before the dialog shows, in seconds.
    static constexpr double dialogDelay = 0.4;

    static Task::Outcome run(const CommandJob &job, QWidget *parent);
};
