#pragma once
// What the table uses of the program: everything a subsystem may use, and the table's round
// flow with its timers. The application context implements it.

#include "context/ClientContext.h"

class TableGame;

class TableContext : public ClientContext
{
  public:
    // The table's round flow with its timers; created on first use.
    virtual TableGame& table() = 0;
    virtual bool hasTable() const = 0;
};
