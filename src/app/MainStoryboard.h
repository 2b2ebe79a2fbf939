#pragma once

class Storyboard;

// The storyboard "Main": every window and pane controller the program makes comes from it, by
// identifier or by segue. Each subsystem registers its own controllers; made on first use and
// kept to the end of the process.
Storyboard &storyboard();
