#pragma once

#include "platform/files/FileDescriptor.h"
#include "platform/files/FileError.h"
#include "platform/files/FileResult.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// The text of a document that has no file yet, kept in the state folder's "Drafts" (mode 0600 in
// a 0700 folder) so that a crash does not lose it, until the document is saved to a file or
// closed without saving. Written (one write at a time) and discarded from any thread: once
// discarded it is never written again, so a write still queued or under way cannot bring back
// the draft of a document that was saved or closed meanwhile.
//
// Each draft object holds a lock on a file beside its draft while it lives, so that another
// running instance (or another document of this one) never takes up a draft that is still in use:
// only the drafts of runs that ended are found.
class DraftFile {
public:
    // Use make() or the lookups; the name is one make() gave.
    DraftFile(QString folder, QString name);

    // A draft with a name nothing uses; nothing is written yet.
    static FileResult<std::shared_ptr<DraftFile>> make();
    // The existing draft of this name, none when there is none or it is in use. The name comes
    // from outside (the session file): only names make() gives are taken, so it cannot lead out
    // of the folder.
    static std::shared_ptr<DraftFile> named(const QString &name);
    // Every draft in the folder that is not in use, oldest first, at most maximumDrafts of them.
    static std::vector<std::shared_ptr<DraftFile>> all();
    static constexpr int maximumDrafts = 500;

    QString name() const { return m_name; }
    QString path() const;

    // Replaces the draft's contents safely; nothing once discarded. Answers why it failed.
    std::optional<FileError> write(const QByteArray &data);
    // No more writes; the file goes at once, or at the end of a write under way (by its thread,
    // so that the caller never waits for it).
    void discard();
    bool isDiscarded() const noexcept { return m_state.load() == State::discarded; }

private:
    enum class State { idle, writing, discarded };
    // Takes the draft's lock; false when a draft object (of any process) holds it.
    bool hold();
    void remove();

    const QString m_folder;
    const QString m_name;
    std::atomic<State> m_state = State::idle;
    FileDescriptor m_lock;
};
