#pragma once

#include <cstddef>
#include <functional>

// Work on a long list shared out among threads of its own, for a caller that waits for the result
// anyway (the global thread pool may be busy with long background work).
namespace ParallelParts {

// How many parts `count` items make, each of at least `minimum` items: one for short lists, at
// most eight and no more than the processor's threads.
std::size_t partsFor(std::size_t count, std::size_t minimum);

// Runs work(part) for every part, the first on this thread and each other on a thread of its own;
// returns when all are done.
void run(std::size_t parts, const std::function<void(std::size_t part)> &work);

} // namespace ParallelParts
