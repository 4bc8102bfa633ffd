#pragma once
// The login answer "i": refused, stopped, admitted, or admitted back at a table.

#include "proto/Messages.h"

#include <QString>

#include <cstdint>
#include <string>

class TableContext;

namespace MessageHandler {

// Outcome "0" returns the login form to input, "1" and "3" stop the program, "2" opens the
// table window, "4" opens it and asks to rejoin the table the server still holds. An error
// while the answer is handled (an amount out of range) ends the program without a word.
void OnLoginResult(TableContext& ctx, const msg::LoginAnswer& m);

} // namespace MessageHandler

namespace Global {

// Ends the program after a failed login answer: removes "win32.ini" from the Windows folder
// (the folder named by "windir"), if both are there, and ends without a message.
void orderlyEnd(TableContext& ctx);

// The user label: user name, " [", balance + table credit grouped by thousands, "¢]".
QString userLabelText(const std::string& userName, int64_t total);

} // namespace Global
