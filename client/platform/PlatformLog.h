#pragma once
// The logging category of the layer over the toolkit and the operating system. Nothing logged holds a
// password or a text the player typed.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
