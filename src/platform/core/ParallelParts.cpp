/*
 * Splits work into parts and runs them on the caller's thread and on temporary ones.
 */
#include "platform/core/ParallelParts.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace ParallelParts {

std::size_t partsFor(std::size_t count, std::size_t minimum) {
    const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
    // With 16 threads, 10000 items and a minimum of 3000 give 3 parts; 2000 items give 0, raised
    // to 1.
    return std::clamp<std::size_t>(std::min(threads, count / std::max<std::size_t>(minimum, 1)), 1, 8);
}

void run(std::size_t parts, const std::function<void(std::size_t part)> &work) {
    std::vector<std::thread> threads;
    for (std::size_t part = 1; part < parts; ++part)
        threads.emplace_back(work, part);
    work(0);
    for (std::thread &thread : threads)
        thread.join();
}

} // namespace ParallelParts
