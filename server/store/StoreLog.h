#pragma once
// The logging category of the storage: database warnings and the checkpointer.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStore)
