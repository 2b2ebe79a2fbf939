#pragma once

#include "platform/files/FileError.h"
#include "platform/files/SaveRecord.h"

#include <QByteArray>
#include <optional>

// Settles what one save left when its process ended midway: a temporary that was still being
// written is removed; a target that was being written in place is finished from its complete
// temporary, which is removed then. A record is outside data: nothing is read, written or
// removed unless the temporary is named as ours beside the target (or in the journal's folder,
// where a write in place keeps it when the target's folder takes no new file), is this user's
// regular file,
// and (for a complete record) both files are still the ones recorded. A record naming files that
// are gone settles with nothing to do; one whose folder cannot be found waits for the next start.
class SaveRecovery {
public:
    // Whether the record is settled and may go; false when it is worth trying again at the next
    // start (the temporary is kept for it): while its folder is not there, or when finishing the
    // torn target failed, which `failure` then tells (naming the target, and the temporary that
    // holds its new contents).
    static bool settle(const SaveRecord &record, const QByteArray &journalFolder,
                       std::optional<FileError> &failure);
};
