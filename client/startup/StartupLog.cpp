/*
 * Defines the logging category for start-up messages, such as skipped load steps.
 */
#include "startup/StartupLog.h"

Q_LOGGING_CATEGORY(lcStartup, "kelvira.startup")
