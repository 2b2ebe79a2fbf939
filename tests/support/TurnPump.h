#pragma once

// Runs `turns` turns of the event loop without waiting: each turn delivers the events posted
// before it began (so one batch of Main/Delay closures) and the deferred deletes.
void pumpTurns(int turns = 1);
