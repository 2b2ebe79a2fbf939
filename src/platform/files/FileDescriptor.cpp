/*
 * Implements the ownership of one descriptor and the loops that carry transfers through to their
 * end. Closing and moving both go through release(), which leaves -1 behind, so a descriptor is
 * given up only once. The loops repeat after EINTR and go on after a partial transfer, and they
 * return the error number instead of leaving it in errno.
 */
#include "platform/files/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept {
    // Without this test, assigning an object to itself would close its own descriptor.
    if (this != &other) {
        close();
        m_fd = other.release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    close();
}

int FileDescriptor::release() noexcept {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

int FileDescriptor::close() noexcept {
    if (m_fd < 0)
        return 0;
    // Linux releases the descriptor even when close() fails, so it is never retried.
    const int result = ::close(release());
    // EINTR counts as success because the descriptor is already gone.
    return result == 0 || errno == EINTR ? 0 : errno;
}

int FileDescriptor::writeAll(const char *data, qint64 size) const noexcept {
    const char *next = data;
    qint64 left = size;
    while (left > 0) {
        const ssize_t written = ::write(m_fd, next, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        next += written;
        left -= written;
    }
    return 0;
}

// Nothing is truncated: writing 10 bytes over a 30-byte file leaves its last 20 as they were.
int FileDescriptor::writeAllAtStart(const QByteArray &data) const noexcept {
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t written = ::pwrite(m_fd, data.constData() + done, size_t(data.size() - done), done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += written;
    }
    return 0;
}

int FileDescriptor::readToEnd(QByteArray &out, qint64 sizeHint, qint64 maximum) const {
    // QByteArray holds at most INT_MAX bytes in Qt 5; one byte more than the maximum shows
    // that the file is larger.
    maximum = std::min<qint64>(maximum, std::numeric_limits<int>::max() - 64) + 1;
    qint64 used = out.size();
    // One byte more than expected, so that the end shows up without growing the buffer.
    out.resize(int(std::min(maximum, used + std::max<qint64>(sizeHint, 0) + 1)));
    // With an empty out and a hint of 100, the buffer starts at 101 bytes. After 100 are read, one
    // free byte remains for the read that answers 0. Had the file filled it, the buffer would grow
    // to 101 * 2 + 65536 = 65738.
    for (;;) {
        if (used == out.size()) {
            if (used == maximum) {
                out.resize(int(used));
                return EFBIG;
            }
            out.resize(int(std::min(maximum, used * 2 + 64 * 1024)));
        }
        const ssize_t count = ::read(m_fd, out.data() + used, size_t(out.size() - used));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            // Saved first, since resizing may change errno. The bytes read so far stay in out.
            const int error = errno;
            out.resize(int(used));
            return error;
        }
        if (count == 0) {
            out.resize(int(used));
            return 0;
        }
        used += count;
    }
}

void FileDescriptor::syncFolder(const QByteArray &folder) noexcept {
    const FileDescriptor directory(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.isValid())
        ::fsync(directory.get());
}
