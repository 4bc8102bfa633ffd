/*
 * Defines the logging category that the connection's socket errors go to.
 */
#include "net/NetLog.h"

Q_LOGGING_CATEGORY(lcNet, "kelvira.net")
