#pragma once

#include <functional>

// Runs `turns` turns of the event loop without waiting: each turn delivers the events posted
// before it began (so one batch of Main/Delay closures) and the deferred deletes.
void pumpTurns(int turns = 1);

// Waits for work handed to other threads and back (reads, writes, renders) by letting the thread
// pool run and turning the event loop until `done` holds. The check is the condition; the bound
// (two minutes) only ends a hang, so a loaded machine's slow worker is waited for, not failed.
bool turnUntil(const std::function<bool()> &done);
