#pragma once

// The terminator table lives in the core library; this name stays for the text system's readers.
#include "platform/core/LineTerminator.h"
