/*
 * Defines the logging category that the syntax code's warnings go to.
 */
#include "vintrel/VintrelLog_p.h"

Q_LOGGING_CATEGORY(lcVintrel, "tervane.vintrel")
