#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Extended attributes of files, in the "user." namespace (Linux refuses other names to
// ordinary users). Paths are followed through symbolic links. A file system without extended
// attributes answers unsupported, which callers treat as "nothing stored", not as a failure.
class ExtendedAttributes {
public:
    enum class Status { done, absent, unsupported, failed };
    struct Outcome {
        Status status = Status::done;
        // For failed: the system's error number and its text (with the attribute's name).
        int code = 0;
        QString reason;
    };
    template <typename T> struct Answer : Outcome { T value{}; };

    static Answer<QByteArray> get(const QString &path, const QString &name);
    static Outcome set(const QString &path, const QString &name, const QByteArray &value);
    // Removing an attribute that is not there answers absent.
    static Outcome remove(const QString &path, const QString &name);
    // The names of the "user." attributes, in the order the file system keeps them.
    static Answer<QStringList> list(const QString &path);

    // Copies every attribute of one open file to another, whatever its namespace. Only a
    // "user." attribute that cannot be copied fails the copy; the others belong to the system
    // (security labels, ACLs) and may be refused by it.
    static Outcome copyAll(int fromFd, int toFd);
};
