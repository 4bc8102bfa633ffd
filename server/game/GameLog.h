#pragma once
// The logging category of the game rules and their handlers. Nothing logged holds a password, its
// hash, a token or a text the player typed: players' names, session numbers and amounts only.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcGame)
