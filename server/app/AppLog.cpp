/*
 * Defines the program's logging categories, with debug messages off by default.
 */
#include "app/AppLog.h"

Q_LOGGING_CATEGORY(lcServerNet, "kelvira.server.net", QtInfoMsg)
Q_LOGGING_CATEGORY(lcServer, "kelvira.server", QtInfoMsg)
