/*
 * Info messages and above pass by default in the storage's logging category; debug messages must
 * be switched on.
 */
#include "store/StoreLog.h"

Q_LOGGING_CATEGORY(lcStore, "kelvira.server.store", QtInfoMsg)
