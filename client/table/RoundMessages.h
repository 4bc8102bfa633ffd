#pragma once
// Server messages of the round: the join answer "b", the step cards "d" and the result "e".

#include "proto/Messages.h"

class TableContext;

namespace MessageHandler {

void OnJoinAnswer(TableContext& ctx, const msg::JoinAnswer& m);
void OnStepCards(TableContext& ctx, const msg::StepCards& m);
void OnRoundResult(TableContext& ctx, const msg::RoundResult& m);

} // namespace MessageHandler
