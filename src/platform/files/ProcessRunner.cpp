#include "platform/files/ProcessRunner.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/FileError.h"
#include "platform/files/ProcessCancellation.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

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

// Reads both pipes until both are closed, whatever order the process writes in, or until the
// cancellation's descriptor becomes readable (answering ECANCELED then).
int drain(FileDescriptor &output, FileDescriptor &error, ProcessResult &result, int cancelDescriptor) {
    struct Stream {
        FileDescriptor &fd;
        QByteArray &data;
    } streams[] = {{output, result.standardOutput}, {error, result.standardError}};
    char chunk[64 * 1024];
    while (output.isValid() || error.isValid()) {
        pollfd polled[3];
        nfds_t count = 0;
        for (const Stream &stream : streams) {
            if (stream.fd.isValid())
                polled[count++] = {stream.fd.get(), POLLIN, 0};
        }
        const nfds_t streamCount = count;
        if (cancelDescriptor >= 0)
            polled[count++] = {cancelDescriptor, POLLIN, 0};
        if (::poll(polled, count, -1) < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (count > streamCount && polled[streamCount].revents)
            return ECANCELED;
        for (nfds_t i = 0; i < streamCount; ++i) {
            if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            for (Stream &stream : streams) {
                if (!stream.fd.isValid() || stream.fd.get() != polled[i].fd)
                    continue;
                const ssize_t got = ::read(stream.fd.get(), chunk, sizeof chunk);
                if (got > 0)
                    stream.data.append(chunk, int(got));
                else if (got == 0 || errno != EINTR)
                    stream.fd.close();
            }
        }
    }
    return 0;
}

} // namespace

ProcessResult ProcessRunner::run(const QStringList &arguments, ProcessCancellation *cancellation) {
    ProcessResult result;
    if (arguments.isEmpty() || arguments.first().isEmpty()) {
        result.failure = QCoreApplication::translate("ProcessRunner", "No program to run");
        return result;
    }
    std::vector<QByteArray> encoded;
    encoded.reserve(size_t(arguments.size()));
    for (const QString &argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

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
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (cancellation) {
        // Its own group, so that a cancel also reaches what a shell started.
        posix_spawnattr_setpgroup(&setup.attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&setup.attributes, flags);

    pid_t child = 0;
    const int spawned =
        ::posix_spawnp(&child, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    // Our copies of the write ends must go, or the reads below never see the end.
    output.write.close();
    error.write.close();
    if (spawned != 0) {
        result.failure = FileError::fromErrno(arguments.first(), spawned).message();
        return result;
    }

    int readError =
        cancellation && cancellation->isCancelled()
            ? ECANCELED
            : drain(output.read, error.read, result, cancellation ? cancellation->waitDescriptor() : -1);
    if (readError == ECANCELED) {
        ::kill(-child, SIGKILL);
        result.cancelled = true;
        readError = 0;
    }
    int status = 0;
    pid_t waited;
    do
        waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (readError)
        result.failure = FileError::fromErrno(arguments.first(), readError).message();
    else if (waited < 0)
        result.failure = FileError::fromErrno(arguments.first(), errno).message();
    else if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}
