#pragma once
// The logging category of the table. Nothing logged holds a password or a text the player typed.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTable)
