#pragma once

#include <QByteArray>
#include <limits>

// Owns one open file descriptor and closes it when destroyed. The I/O helpers retry on EINTR
// and on short transfers, and answer 0 or the error number.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) noexcept
        : m_fd(fd) {}
    FileDescriptor(FileDescriptor &&other) noexcept
        : m_fd(other.release()) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor();

    int get() const noexcept { return m_fd; }
    bool isValid() const noexcept { return m_fd >= 0; }
    int release() noexcept;
    // Closes now, answering close()'s error (a delayed write error shows up here on some file systems).
    int close() noexcept;

    // Writes all of data at the current offset.
    int writeAll(const QByteArray &data) const noexcept { return writeAll(data.constData(), data.size()); }
    int writeAll(const char *data, qint64 size) const noexcept;
    // Writes all of data at offset 0 without moving the offset.
    int writeAllAtStart(const QByteArray &data) const noexcept;
    // Appends everything from the current offset to the end of the file to out; EFBIG once out
    // would pass `maximum` bytes (at most what a byte array holds).
    int readToEnd(QByteArray &out, qint64 sizeHint,
                  qint64 maximum = std::numeric_limits<int>::max() - 64) const;

    // Makes the names in a folder (files made, renamed or removed there) last through a power
    // cut. A folder that cannot be synced (some file systems refuse) still holds its files, so
    // this answers nothing.
    static void syncFolder(const QByteArray &folder) noexcept;

private:
    int m_fd = -1;
};
