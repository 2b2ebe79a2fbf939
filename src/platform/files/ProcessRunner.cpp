#include "platform/files/ProcessRunner.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/FileError.h"
#include "platform/files/ProcessCancellation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Pipe {
    FileDescriptor read;
    FileDescriptor write;
};

int makePipe(Pipe &pipe) {
    int ends[2];
    // Close-on-exec, so that a process started by another thread at the same time does not
    // inherit our ends and keep them open.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return errno;
    pipe.read = FileDescriptor(ends[0]);
    pipe.write = FileDescriptor(ends[1]);
    return 0;
}

// Owns the spawn's file actions and attributes for their whole use.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// A NUL would end the string early and the program would get another value than the one given.
bool holdsNul(const QString &value) {
    return value.contains(QChar(0));
}

// This process's environment with the given variables set.
std::vector<QByteArray> environmentWith(const QList<QPair<QString, QString>> &variables) {
    std::vector<QByteArray> names;
    for (const auto &variable : variables)
        names.push_back(QFile::encodeName(variable.first) + '=');
    std::vector<QByteArray> entries;
    for (char **entry = environ; *entry; ++entry) {
        const QByteArray inherited(*entry);
        const bool replaced = std::any_of(names.begin(), names.end(), [&inherited](const QByteArray &name) {
            return inherited.startsWith(name);
        });
        if (!replaced)
            entries.push_back(inherited);
    }
    for (size_t i = 0; i < names.size(); ++i)
        entries.push_back(names[i] + QFile::encodeName(variables[int(i)].second));
    return entries;
}

std::vector<char *> pointersTo(std::vector<QByteArray> &strings) {
    std::vector<char *> pointers;
    pointers.reserve(strings.size() + 1);
    for (QByteArray &string : strings)
        pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Whether the child has ended, without reaping it: until it is reaped its process id stays its
// group's, so signalling the group cannot reach another process.
bool hasEnded(pid_t child) {
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    return ::waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

enum class DrainEnd { finished, cancelled, cut };

// Reads both pipes, whatever order the process writes in, until the process has ended and its
// output has stopped, or until the cancellation's descriptor becomes readable, or until the output
// passes the limit. Answers 0 or an error number.
int drain(pid_t child, FileDescriptor &output, FileDescriptor &error, ProcessResult &result,
          const ProcessOptions &options, DrainEnd &end) {
    struct Stream {
        FileDescriptor &fd;
        QByteArray &data;
    } streams[] = {{output, result.standardOutput}, {error, result.standardError}};
    // Readable once the child has ended; without it (an older kernel) the loop looks every 100 ms.
    FileDescriptor exit(int(::syscall(SYS_pidfd_open, child, 0)));
    const int cancelDescriptor = options.cancellation ? options.cancellation->waitDescriptor() : -1;
    bool ended = false;
    qint64 kept = 0;
    char chunk[64 * 1024];
    end = DrainEnd::finished;
    while (!ended || output.isValid() || error.isValid()) {
        pollfd polled[4];
        nfds_t count = 0;
        for (const Stream &stream : streams)
            if (stream.fd.isValid())
                polled[count++] = {stream.fd.get(), POLLIN, 0};
        const nfds_t streamCount = count;
        const nfds_t cancelIndex = count;
        if (cancelDescriptor >= 0)
            polled[count++] = {cancelDescriptor, POLLIN, 0};
        const nfds_t exitIndex = count;
        if (!ended && exit.isValid())
            polled[count++] = {exit.get(), POLLIN, 0};
        const int timeout = ended            ? int(ProcessRunner::lingeringOutputWait.count())
                            : exit.isValid() ? -1
                                             : 100;
        const int ready = ::poll(polled, count, timeout);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (cancelDescriptor >= 0 && polled[cancelIndex].revents) {
            end = DrainEnd::cancelled;
            return 0;
        }
        if (ready == 0) {
            // What still holds the pipes open is a background job the process left.
            if (ended)
                return 0;
            ended = hasEnded(child);
            continue;
        }
        if (!ended && exitIndex < count && polled[exitIndex].revents)
            ended = true;
        for (nfds_t i = 0; i < streamCount; ++i) {
            if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            for (Stream &stream : streams) {
                if (!stream.fd.isValid() || stream.fd.get() != polled[i].fd)
                    continue;
                const ssize_t got = ::read(stream.fd.get(), chunk, sizeof chunk);
                if (got > 0) {
                    const qint64 room = options.outputLimit > 0 ? options.outputLimit - kept : got;
                    stream.data.append(chunk, int(std::min<qint64>(got, room)));
                    kept += std::min<qint64>(got, room);
                    if (got > room) {
                        end = DrainEnd::cut;
                        return 0;
                    }
                } else if (got == 0 || errno != EINTR) {
                    stream.fd.close();
                }
            }
        }
    }
    return 0;
}

// Reads and drops what a background job the process left still writes, until it closes the pipes.
void discardLater(FileDescriptor &output, FileDescriptor &error) {
    if (!output.isValid() && !error.isValid())
        return;
    std::thread([output = std::move(output), error = std::move(error)]() mutable {
        char chunk[64 * 1024];
        while (output.isValid() || error.isValid()) {
            pollfd polled[2];
            nfds_t count = 0;
            for (FileDescriptor *fd : {&output, &error})
                if (fd->isValid())
                    polled[count++] = {fd->get(), POLLIN, 0};
            if (::poll(polled, count, -1) < 0 && errno != EINTR)
                return;
            for (nfds_t i = 0; i < count; ++i) {
                if (!polled[i].revents)
                    continue;
                const ssize_t got = ::read(polled[i].fd, chunk, sizeof chunk);
                if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
                    (output.get() == polled[i].fd ? output : error).close();
            }
        }
    }).detach();
}

// SIGTERM to the child's group, SIGKILL to what is left of it after the grace period; answers
// the child's wait status once reaped.
int endGroup(pid_t child) {
    ::kill(-child, SIGTERM);
    const Clock::time_point deadline = Clock::now() + ProcessRunner::terminationGrace;
    int status = 0;
    bool reaped = false;
    for (;;) {
        if (!reaped && ::waitpid(child, &status, WNOHANG) == child)
            reaped = true;
        if (reaped && !ProcessRunner::groupIsAlive(child))
            return status;
        if (Clock::now() >= deadline) {
            ::kill(-child, SIGKILL);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    while (!reaped) {
        const pid_t waited = ::waitpid(child, &status, 0);
        reaped = waited == child || (waited < 0 && errno != EINTR);
    }
    return status;
}

} // namespace

bool ProcessRunner::groupIsAlive(pid_t group) {
    // Orphans that ended stay in the group as zombies until the system reaps them, which can
    // take a while: only the process table tells them from live ones.
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &process : processes) {
        if (!process.front().isDigit())
            continue;
        QFile stat(QStringLiteral("/proc/") + process + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toInt() == group && fields[0] != "Z" && fields[0] != "X")
            return true;
    }
    return false;
}

ProcessResult ProcessRunner::run(const QStringList &arguments, const ProcessOptions &options) {
    ProcessResult result;
    if (arguments.isEmpty() || arguments.first().isEmpty()) {
        result.failure = QCoreApplication::translate("ProcessRunner", "No program to run");
        return result;
    }
    const bool nul = std::any_of(arguments.begin(), arguments.end(), holdsNul) ||
                     std::any_of(options.environment.begin(), options.environment.end(),
                                 [](const auto &variable) { return holdsNul(variable.second); });
    if (nul) {
        result.failure =
            QCoreApplication::translate("ProcessRunner", "A value for the program holds a NUL character");
        return result;
    }
    std::vector<QByteArray> encoded;
    encoded.reserve(size_t(arguments.size()));
    for (const QString &argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char *> argv = pointersTo(encoded);
    std::vector<QByteArray> environment = environmentWith(options.environment);
    std::vector<char *> envp = pointersTo(environment);

    Pipe output;
    Pipe error;
    if (int code = makePipe(output); code || (code = makePipe(error))) {
        result.failure = FileError::fromErrno(arguments.first(), code).message();
        return result;
    }

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, output.write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, error.write.get(), STDERR_FILENO);
    // The child starts with no blocked signals and default handlers, whatever this process set
    // (an ignored SIGPIPE, for one, would otherwise be inherited).
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    // Its own group, so that ending the run also reaches what a shell started.
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setflags(&setup.attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t child = 0;
    const int spawned =
        ::posix_spawnp(&child, argv[0], &setup.actions, &setup.attributes, argv.data(), envp.data());
    // Our copies of the write ends must go, or the reads below never see the end.
    output.write.close();
    error.write.close();
    if (spawned != 0) {
        result.failure = FileError::fromErrno(arguments.first(), spawned).message();
        return result;
    }

    DrainEnd end = DrainEnd::cancelled;
    const int readError = options.cancellation && options.cancellation->isCancelled()
                              ? 0
                              : drain(child, output.read, error.read, result, options, end);
    int status = 0;
    if (readError || end != DrainEnd::finished) {
        result.cancelled = end == DrainEnd::cancelled;
        result.outputCut = end == DrainEnd::cut;
        status = endGroup(child);
    } else {
        pid_t waited;
        do
            waited = ::waitpid(child, &status, 0);
        while (waited < 0 && errno == EINTR);
        if (waited < 0) {
            result.failure = FileError::fromErrno(arguments.first(), errno).message();
            return result;
        }
        discardLater(output.read, error.read);
    }
    if (readError)
        result.failure = FileError::fromErrno(arguments.first(), readError).message();
    else if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}
