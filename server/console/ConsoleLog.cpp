/*
 * Defines the console's logging category; debug messages are off by default.
 */
#include "console/ConsoleLog.h"

Q_LOGGING_CATEGORY(lcConsole, "kelvira.server.console", QtInfoMsg)
