#pragma once
// Resuming an unfinished table after login: the server sends, instead of the login answer,
// "j" (a round in its betting steps), "pg" (a round whose result is known) or "k" (a
// double-up waiting for its guess). Each rebuilds the table and replays what the player had
// seen; the client sends nothing to resume.

#include "proto/Messages.h"

class TableContext;

namespace MessageHandler {

// "j", 16 fields. The steps with a bet are dealt again one after the other. A fourth step
// with a bet has no cards without its result, so the replay stops after the third: the table
// waits at step 4 with its bet placed, and the ordinary deal asks for the result.
void OnResumeRound(TableContext& ctx, const msg::ResumeRound& m);
// "pg", 24 fields: the result is applied and all seven cards are dealt quickly; the round
// ends as any round does.
void OnResumeResult(TableContext& ctx, const msg::ResumeResult& m);
// "k", 18 fields: the double-up row is shown and the player is in the guess phase.
void OnResumeGamble(TableContext& ctx, const msg::ResumeGamble& m);

} // namespace MessageHandler
