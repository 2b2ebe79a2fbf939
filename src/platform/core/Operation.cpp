/*
 * Runs an operation's work through callGuarded, or skips it if cancellation came before start().
 */
#include "platform/core/Operation.h"

#include "platform/core/GuardedCall.h"

Operation::Operation(std::function<void(const Operation &)> work)
    : m_work(std::move(work)) {}

void Operation::start() {
    if (!isCancelled())
        callGuarded("Operation", [this] { main(); });
}

void Operation::main() {
    if (m_work)
        m_work(*this);
}
