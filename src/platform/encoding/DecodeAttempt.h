#pragma once

#include "platform/encoding/Encoding.h"

#include <functional>

// Decodes the bytes a detector is looking at in one encoding, for a caller that keeps the text
// where it likes (a text buffer, a string); answers whether they decoded without loss. The
// detectors choose the encodings to try, in order; the caller owns every text made.
using DecodeAttempt = std::function<bool(Encoding)>;
