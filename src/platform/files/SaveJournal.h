#pragma once

#include "platform/files/FileDescriptor.h"
#include "platform/files/FileError.h"
#include "platform/files/SaveRecord.h"

#include <QByteArray>
#include <QString>
#include <mutex>
#include <vector>

// The records of saves in progress (SaveRecord), one file each in a folder of the user's state,
// and the step at the next start that settles what the saves of a crashed run left.
//
// Each process locks a file of its own in the folder while it lives and names its records after
// it, so that the records of processes that ended are told from those of saves still running
// in another instance. Thread-safe.
class SaveJournal {
public:
    // The user's journal: the state folder's "Saves".
    static SaveJournal &shared();
    explicit SaveJournal(QString folder);
    ~SaveJournal();
    SaveJournal(const SaveJournal &) = delete;
    SaveJournal &operator=(const SaveJournal &) = delete;

    // The record of one save, removed when the entry ends. A journal that cannot be written
    // leaves the save unrecorded rather than failing it.
    class Entry {
    public:
        Entry(Entry &&other) noexcept;
        Entry &operator=(Entry &&) = delete;
        ~Entry();
        // Writes the record, replacing the last one at once; a complete one is synced to disk
        // before this answers. False when it could not be written.
        bool record(const SaveRecord &record);
        // The save is over.
        void remove();

    private:
        friend class SaveJournal;
        explicit Entry(QByteArray path);
        QByteArray m_path; // empty when the journal is unusable
        bool m_written = false;
    };
    Entry begin();

    // Settles what the saves of ended processes left (SaveRecovery) and removes their records.
    // Run at launch, before any document is read. Answers the files left torn because finishing
    // them failed, for the user to hear of (their records stay for the next start).
    std::vector<FileError> recover();

    QString folder() const { return m_folder; }

private:
    bool holdLock();

    const QString m_folder;
    std::mutex m_mutex;
    // Renewed in a forked child, which must not pass for its parent.
    QByteArray m_id;
    pid_t m_process = 0;
    FileDescriptor m_lock;
    quint64 m_next = 0;
};
