/*
 * Takes a file from path to text in three steps: open checks it and records its status, readBytes
 * sizes its buffer from that status, and decode turns the bytes into a rope. The last two share
 * completeLength, so that a character cut by the end of a piece is not taken for bad UTF-8.
 */
#include "find/FolderFileReader.h"

#include "platform/encoding/Utf8.h"
#include "platform/files/FileDescriptor.h"
#include "platform/text/TextBuffer.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// The length of `data` without a multi-byte sequence that the next piece may complete.
qsizetype completeLength(const char *data, qsizetype size) {
    // Looks back for the last lead byte, at most four bytes away. A piece ending in E2 82 finds E2
    // at back 2; it needs 3 bytes, so both are left for the next piece.
    for (qsizetype back = 1; back <= 4 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(data[size - back]);
        if (byte < 0x80)
            return size;
        if (byte >= 0xC0) {
            const qsizetype needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            return needed > back ? size - back : size;
        }
    }
    return size; // stray continuation bytes: the decoder rejects them
}

} // namespace

std::optional<FolderFileReader::OpenFile> FolderFileReader::open(const QString &path, qint64 maximumSize) {
    const QByteArray encoded = QFile::encodeName(path);
    OpenFile file;
    file.descriptor = FileDescriptor(::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.descriptor.isValid())
        return std::nullopt;
    // Asked of the descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    if (::fstat(file.descriptor.get(), &file.status) != 0 || !S_ISREG(file.status.st_mode) ||
        file.status.st_size > maximumSize)
        return std::nullopt;
    return file;
}

std::optional<QByteArray> FolderFileReader::readBytes(const OpenFile &file, const std::function<bool()> &cancelled) {
    const qint64 size = qint64(file.status.st_size);
    QByteArray bytes(qsizetype(size) + 1, Qt::Uninitialized);
    qint64 total = 0;
    qsizetype wanted = qsizetype(std::min<qint64>(firstPieceSize, size + 1));
    for (;;) {
        if (cancelled())
            return std::nullopt;
        // One byte more than the file states: a file that gives it is not what it says.
        const ssize_t got = ::read(file.descriptor.get(), bytes.data() + total, size_t(wanted));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        if (total == 0 && completeLength(bytes.constData(), got) != Utf8::validPrefixLength(bytes.constData(), got))
            return std::nullopt;
        total += got;
        if (total > size)
            return std::nullopt;
        // At least 1, as total is at most size here; a request for 0 bytes would return 0 and pass
        // for the end of the file.
        wanted = qsizetype(size + 1 - total);
    }
    // A file that shrank after it was opened ends before its stated size.
    bytes.truncate(qsizetype(total));
    return bytes;
}

std::optional<TextSnapshot> FolderFileReader::decode(const QByteArray &bytes) {
    TextBuffer text;
    // UTF-8 never decodes to more UTF-16 units than it has bytes, so one buffer of a piece's size
    // serves every piece.
    const auto units = std::make_unique_for_overwrite<char16_t[]>(size_t(std::min<qsizetype>(bytes.size(), pieceSize) + 4));
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype piece = std::min<qsizetype>(pieceSize, bytes.size() - at);
        // The last piece is not shortened: a sequence cut by the end of the file has to reach the
        // decoder to be refused.
        if (at + piece < bytes.size())
            piece = completeLength(bytes.constData() + at, piece);
        if (piece == 0)
            return std::nullopt;
        const qsizetype decoded = Utf8::decodeInto(bytes.constData() + at, piece, units.get());
        if (decoded < 0)
            return std::nullopt;
        text.append(QStringView(units.get(), decoded));
        at += piece;
    }
    return text.snapshot();
}
