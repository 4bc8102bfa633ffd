#pragma once
// The logging category of the operator console. Nothing logged holds a password, a cookie or a
// form's fields: the method, the path and the error only.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcConsole)
