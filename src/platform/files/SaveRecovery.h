#pragma once

#include "platform/files/SaveRecord.h"

// Settles what one save left when its process ended midway: a temporary that was still being
// written is removed; a target that was being written in place is finished from its complete
// temporary, which is removed then. A record is outside data: nothing is read, written or
// removed unless the temporary is named as ours beside the target, is this user's regular file,
// and (for a complete record) both files are still the ones recorded. A record naming files that
// are gone settles with nothing to do; one whose folder cannot be found waits for the next start.
class SaveRecovery {
public:
    // Whether the record is settled and may go; false when finishing the target failed and is
    // worth trying again at the next start (the temporary is kept for it).
    static bool settle(const SaveRecord &record);
};
