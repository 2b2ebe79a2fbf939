#pragma once

#include <functional>

// Calls `fn`, logging instead of propagating an exception, so that no exception crosses a thread
// or event-loop boundary. `what` names the caller in the log line.
void callGuarded(const char *what, const std::function<void()> &fn);
