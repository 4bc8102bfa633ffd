#pragma once
// A fresh application context with message boxes recorded instead of shown and the program's
// end recorded instead of quitting.

#include "app/AppContext.h"

#include <deque>
#include <functional>
#include <vector>

class ContextHarness
{
  public:
    ContextHarness();

    AppContext ctx;
    std::vector<BoxRequest> boxes;
    std::deque<int> boxAnswers; // answers for the next boxes; OK (1) when empty
    int quitCount = 0;

    // Runs the event loop until condition holds or ms pass.
    static bool waitFor(const std::function<bool()>& condition, int ms = 5000);
    // Runs the event loop for ms.
    static void pump(int ms);
};
