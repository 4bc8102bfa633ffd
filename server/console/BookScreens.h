#pragma once
// The books' pages, and what the dashboard shows of today's.

#include "console/Console.h"
#include "store/BookReports.h"

namespace console {

// The days a books page asks for ("from" and "to", yyyy-MM-dd, in the operator's zone): the last
// 30 days by default.
store::DayRange bookRange(const Context& c);
// Today's house result and realised return, as items of the dashboard's list.
QString todaysFiguresHtml(const Context& c);

} // namespace console
