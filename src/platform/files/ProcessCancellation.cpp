/*
 * Pairs a flag with a pipe; if the pipe cannot be made, cancelling sets only the flag.
 */
#include "platform/files/ProcessCancellation.h"

#include <fcntl.h>
#include <unistd.h>

ProcessCancellation::ProcessCancellation() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_read = FileDescriptor(ends[0]);
        m_write = FileDescriptor(ends[1]);
    }
}

void ProcessCancellation::cancel() noexcept {
    // The exchange lets one caller through, so at most one byte is written.
    if (m_cancelled.exchange(true))
        return;
    if (m_write.isValid()) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_write.get(), &byte, 1);
    }
}
