#pragma once
// Server messages of the credit moves: "h" (credit put on the table), "w" (taken off) and
// "wg" (hung credit timed out).

#include "proto/Messages.h"

class TableContext;

namespace MessageHandler {

void OnCreditAdded(TableContext& ctx, const msg::CreditAdded& m);
void OnCreditRemoved(TableContext& ctx, const msg::CreditRemoved& m);
void OnHangTimeout(TableContext& ctx, const msg::HangTimeout& m);

} // namespace MessageHandler
