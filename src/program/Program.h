#pragma once

class AppDelegate;

// The program put together: what main() and the benchmarks that measure the program's own
// windows set up alike.
namespace Program {
// The allocator and drawing as the program wants them; before the QApplication is made.
void prepareProcess();
// Registers the document type and every controller of the storyboard with the delegate's
// document controller.
void registerControllers(AppDelegate &delegate);
} // namespace Program
