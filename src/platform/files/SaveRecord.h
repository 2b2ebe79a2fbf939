#pragma once

#include <QByteArray>
#include <optional>
#include <sys/types.h>

// What a save in progress keeps on disk about the temporary file it made beside its target: a
// few lines of text, so that the start after a crash can finish or clear what the save left.
// It is read back as outside data: decoded() refuses anything not written by encoded(), and
// isTemporaryOfTarget() holds the rule every use checks first.
struct SaveRecord {
    // Which file a crash leaves whole.
    enum class State {
        // The temporary may be partly written; the target is untouched, the temporary goes.
        temporary,
        // The temporary holds the complete, synced new contents while the target is written in
        // place: a crash may have torn the target, which is finished from the temporary.
        complete,
    };
    State state = State::temporary;
    QByteArray target;
    QByteArray temporary;
    // Of complete records only. Inode numbers tell the files apart from any that took their
    // names since; device numbers are not kept, as they may change when the machine restarts.
    qint64 size = 0;
    quint64 targetInode = 0;
    quint64 temporaryInode = 0;

    QByteArray encoded() const;
    static std::optional<SaveRecord> decoded(const QByteArray &bytes);

    // A fresh name for a temporary file in the target's folder, or in `folder`.
    static QByteArray temporaryBeside(const QByteArray &target);
    static QByteArray temporaryIn(const QByteArray &folder);
    // Whether `temporary` is named as ours and sits in the target's folder, both absolute; or in
    // the journal's folder (where an in-place write keeps its copy when the target's folder takes
    // no new file).
    bool isTemporaryOfTarget(const QByteArray &journalFolder) const;
    bool isTemporaryBeside() const;

private:
    bool isTemporaryIn(const QByteArray &folder) const;
};
