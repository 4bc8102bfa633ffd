#pragma once
// The round's result "e", which the resume of a table whose result is known replays too.

#include "proto/Messages.h"

class TableContext;

namespace MessageHandler {

void OnRoundResult(TableContext& ctx, const msg::RoundResult& m);

} // namespace MessageHandler
