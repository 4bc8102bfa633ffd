#pragma once
// Server messages of the credit moves: "h" (credit put on the table), "w" (taken off) and
// "wg" (hung credit timed out).

#include "proto/MessageText.h"

class AppContext;

namespace MessageHandler {

void OnCreditAdded(AppContext& ctx, const msg::Message& m);
void OnCreditRemoved(AppContext& ctx, const msg::Message& m);
void OnHangTimeout(AppContext& ctx, const msg::Message& m);

} // namespace MessageHandler
