#pragma once
// Server messages of the credit moves: "h" (credit put on the table), "w" (taken off) and
// "wg" (hung credit timed out).

#include "proto/MessageText.h"

class TableContext;

namespace MessageHandler {

void OnCreditAdded(TableContext& ctx, const msg::Message& m);
void OnCreditRemoved(TableContext& ctx, const msg::Message& m);
void OnHangTimeout(TableContext& ctx, const msg::Message& m);

} // namespace MessageHandler
