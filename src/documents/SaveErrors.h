#pragma once

#include "pavisk/Error.h"

// The two errors a save reports, made once per process on first use and shared by all documents.
class SaveErrors {
public:
    // The text cannot be encoded in the document's encoding.
    static const Error &cannotConvertToEncoding();
    // There is no text to save (no editor pane).
    static const Error &cannotSaveDocument();
};
