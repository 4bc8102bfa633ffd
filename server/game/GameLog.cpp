/*
 * Defines the game's logging category, with debug messages off by default.
 */
#include "game/GameLog.h"

Q_LOGGING_CATEGORY(lcGame, "kelvira.server.game", QtInfoMsg)
