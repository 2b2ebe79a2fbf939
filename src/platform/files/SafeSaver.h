#pragma once

#include "platform/files/FileError.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// Replaces a file's contents so that a reader (or a crash) sees the old file or the new one,
// never a mix, and a failed save leaves the original as it was.
//
// The new bytes go to a new file in the same folder, which takes the original's mode, owner and
// group and extended attributes, is synced and renamed over the original; then the folder is
// synced. A symbolic link is saved through to its target and stays a link. A file we may not
// write is refused. A file with other hard links, or whose owner or group we may not give the
// new file, is written in place so that every link sees the new contents and the file stays its
// owner's. Before such a write the complete new contents are synced beside it and recorded in
// the save journal, so that a crash midway is finished at the next start (SaveJournal::recover);
// a write that fails puts the old contents back. Every temporary file is recorded before it is
// made, so that a crash never leaves one behind for good.
class SafeSaver {
public:
    // Takes the next block of the new contents; answers 0 or the error that stops the save.
    using ByteSink = std::function<int(const char *data, qint64 size)>;
    // Hands the new contents to the sink block by block, in order, so that they need never be whole
    // in memory; answers 0, the sink's error, or its own (ECANCELED when the contents cannot be
    // made). Any error leaves the file as it was.
    using Contents = std::function<int(const ByteSink &sink)>;

    // Keeps the file's earlier contents, told once the new ones are complete and synced, before
    // the file is touched.
    struct EarlierVersion {
        // `linkable`: the save replaces the file by a new one and leaves its inode untouched, so a
        // hard link to it keeps the earlier contents; else they must be copied. An error fails the
        // save.
        std::function<std::optional<FileError>(bool linkable)> keep;
        // The replacement failed after keep(): a link it made shares the file's inode, which a
        // later save may write into, and must go.
        std::function<void()> abandon;
    };

    // Answers nothing on success, else why the save failed. A file the save creates gets
    // `newFileMode` less the umask; an existing one keeps its own.
    static std::optional<FileError> save(const QString &path, const QByteArray &data,
                                         unsigned newFileMode = 0666);
    // The same with the contents made as they are written, and the earlier version kept on the way.
    static std::optional<FileError> save(const QString &path, const Contents &contents,
                                         const EarlierVersion *earlier = nullptr,
                                         unsigned newFileMode = 0666);
    // The save of a file in one of the program's own folders (drafts, sync files, the session),
    // whose name anyone who could write the folder may have turned into a link: a new file with
    // `newFileMode` less the umask is always renamed over the name, so whatever stood there is
    // replaced, never followed or written into. `path` is absolute.
    static std::optional<FileError> replaceInOwnFolder(const QString &path, const QByteArray &data,
                                                       unsigned newFileMode = 0666);
    // Whether an existing file may be written by this process (what save() asks first); a
    // missing file may.
    static bool mayWrite(const QString &path);

    // The points of a save a crash is tested at.
    enum class Stage {
        temporaryWritten, // the new contents are in the temporary, the target is untouched
        recorded,         // an in-place write is about to begin, its journal record complete
        written,          // the target holds the new contents; the temporary or record not yet gone
    };
    // Called in the saving thread as each stage is reached; for tests that end a process there.
    static void setStageObserver(std::function<void(Stage)> observer);
};
