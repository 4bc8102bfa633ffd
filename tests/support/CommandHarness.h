#pragma once
// A fresh application context whose commands go to a recorder instead of a socket, with
// message boxes recorded instead of shown and the program's end recorded instead of quitting.

#include "support/CommandRecorder.h"
#include "support/ContextHarness.h"

class CommandHarness : public ContextHarness
{
  public:
    // Stands where the server would: records what the client sends and answers by rule.
    CommandRecorder server{ctx};
};
