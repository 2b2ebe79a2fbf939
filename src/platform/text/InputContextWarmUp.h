#pragma once

// The desktop's compose input context reads its compose table (thousands of sequences) on the
// first key press it sees, which made the first keystroke of a session several milliseconds
// slower than the rest. Once a text view has the keyboard, this has the table read shortly after,
// while the user is still looking, so that the first key costs what every key costs.
class InputContextWarmUp {
public:
    // Called when a text view takes the keyboard: the first call schedules the warm-up, later
    // ones do nothing unless the keyboard had gone elsewhere by the time it was due.
    static void scheduleOnce();

private:
    static void warmUp();
    static inline bool s_scheduled = false;
};
