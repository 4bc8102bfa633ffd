#pragma once
// What the table uses of the program: everything a subsystem may use, and the table's round
// flow with its timers. The application context implements it.

#include "context/ClientContext.h"

#include <functional>
#include <vector>

class TableGame;
class frmPlay;

class TableContext : public ClientContext
{
  public:
    // The table's round flow with its timers; created on first use.
    virtual TableGame& table() = 0;
    virtual bool hasTable() const = 0;

    // Run once each when the table window loads: the composition root connects the menu items
    // of the subsystems' windows (bank, chat, information) here.
    std::vector<std::function<void(frmPlay&)>> tableWindowWiring;
};
