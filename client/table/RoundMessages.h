#pragma once
// Server messages of the round: the join answer "b", the step cards "d" and the result "e".

#include "proto/MessageText.h"

class AppContext;

namespace MessageHandler {

void OnJoinAnswer(AppContext& ctx, const msg::Message& m);
void OnStepCards(AppContext& ctx, const msg::Message& m);
void OnRoundResult(AppContext& ctx, const msg::Message& m);

} // namespace MessageHandler
