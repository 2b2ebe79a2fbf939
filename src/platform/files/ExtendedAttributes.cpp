/*
 * Reads, writes, removes, lists and copies extended attributes through the Linux xattr calls,
 * turning error numbers into an Outcome. The calls that take both a path and a name refuse names
 * outside "user." before touching the file, and list drops them from its answer. copyAll works on
 * two open descriptors instead and tries each name it finds. Everything that reads goes through
 * one loop that asks for the size first and fills a buffer second.
 */
#include "platform/files/ExtendedAttributes.h"

#include "platform/files/FileError.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <functional>
#include <sys/xattr.h>

namespace {

const QString userPrefix = QStringLiteral("user.");

// The bare prefix is refused: "user." has 5 characters and fails, "user.a" has 6 and passes.
bool isUserName(const QString &name) {
    return name.size() > userPrefix.size() && name.startsWith(userPrefix);
}

bool isUserName(const char *name) {
    return qstrncmp(name, "user.", 5) == 0;
}

// Zero gives a default Outcome, whose status is done. Absent and unsupported keep the error number
// but carry no reason; only the default case builds a text.
ExtendedAttributes::Outcome outcomeOf(int code, const QString &subject) {
    switch (code) {
    case 0:
        return {};
    case ENODATA:
        return {ExtendedAttributes::Status::absent, code, {}};
    case ENOTSUP:
        return {ExtendedAttributes::Status::unsupported, code, {}};
    default:
        return {ExtendedAttributes::Status::failed, code, FileError::fromErrno(subject, code).message()};
    }
}

ExtendedAttributes::Outcome badName(const QString &name) {
    return {ExtendedAttributes::Status::failed, EINVAL,
            name + QStringLiteral(": ") +
                QCoreApplication::translate("ExtendedAttributes", "Not a \"user.\" attribute name")};
}

// Reads a size-then-fill value (an attribute or a name list), retrying while it grows.
int readSized(const std::function<ssize_t(char *, size_t)> &call, QByteArray &out) {
    // The announced size can be outdated by the second call. If 10 bytes are announced and the
    // value grows to 20 before the fill, that call fails with ERANGE and the next round asks
    // again. Eight rounds bound the loop when the value keeps growing.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return errno;
        out.resize(int(size));
        const ssize_t got = call(out.data(), size_t(out.size()));
        if (got >= 0) {
            // The value may also have shrunk in between, so only the bytes really delivered are
            // kept.
            out.resize(int(got));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
    return ERANGE;
}

} // namespace

ExtendedAttributes::Answer<QByteArray> ExtendedAttributes::get(const QString &path, const QString &name) {
    if (!isUserName(name))
        return {badName(name)};
    const QByteArray file = QFile::encodeName(path);
    const QByteArray key = name.toUtf8();
    Answer<QByteArray> answer;
    const int code =
        readSized([&](char *buffer,
                      size_t size) { return ::getxattr(file.constData(), key.constData(), buffer, size); },
                  answer.value);
    // Assigns the base part alone, which leaves the value already read in place.
    static_cast<Outcome &>(answer) = outcomeOf(code, path);
    // A failed fill leaves the buffer at the announced size, so it is emptied rather than handed
    // out.
    if (code != 0)
        answer.value.clear();
    return answer;
}

ExtendedAttributes::Outcome ExtendedAttributes::set(const QString &path, const QString &name,
                                                    const QByteArray &value) {
    if (!isUserName(name))
        return badName(name);
    // Flags of 0 create the attribute or replace an existing one.
    const int result = ::setxattr(QFile::encodeName(path).constData(), name.toUtf8().constData(),
                                  value.constData(), size_t(value.size()), 0);
    return outcomeOf(result == 0 ? 0 : errno, path);
}

ExtendedAttributes::Outcome ExtendedAttributes::remove(const QString &path, const QString &name) {
    if (!isUserName(name))
        return badName(name);
    const int result = ::removexattr(QFile::encodeName(path).constData(), name.toUtf8().constData());
    return outcomeOf(result == 0 ? 0 : errno, path);
}

ExtendedAttributes::Answer<QStringList> ExtendedAttributes::list(const QString &path) {
    const QByteArray file = QFile::encodeName(path);
    QByteArray names;
    const int code = readSized(
        [&](char *buffer, size_t size) { return ::listxattr(file.constData(), buffer, size); }, names);
    Answer<QStringList> answer;
    static_cast<Outcome &>(answer) = outcomeOf(code, path);
    if (code != 0)
        return answer;
    // The list is a run of NUL-terminated names.
    for (const QByteArray &one : names.split('\0')) {
        // Splitting "user.a\0user.b\0" gives a third, empty piece after the last NUL, which is
        // skipped here.
        if (!one.isEmpty() && isUserName(one.constData()))
            answer.value.append(QString::fromUtf8(one));
    }
    return answer;
}

// Stops at the first "user." attribute that fails. Those copied before it stay on the target, as
// do attributes the target already had under other names.
ExtendedAttributes::Outcome ExtendedAttributes::copyAll(int fromFd, int toFd) {
    QByteArray names;
    if (const int code =
            readSized([&](char *buffer, size_t size) { return ::flistxattr(fromFd, buffer, size); }, names)) {
        // Nothing to copy from a file system that keeps none.
        return code == ENOTSUP ? Outcome{} : outcomeOf(code, QString());
    }
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value;
        int code = readSized(
            [&](char *buffer, size_t size) { return ::fgetxattr(fromFd, name.constData(), buffer, size); },
            value);
        // The write is tried only after a good read, so code holds the error of whichever step
        // failed.
        if (code == 0 && ::fsetxattr(toFd, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            code = errno;
        // Gone since the list was taken: nothing to keep.
        if (code == ENODATA)
            continue;
        if (code != 0 && isUserName(name.constData()))
            return {Status::failed, code, FileError::fromErrno(QString::fromUtf8(name), code).message()};
    }
    return {};
}
