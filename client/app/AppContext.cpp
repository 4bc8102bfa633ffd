#include "app/AppContext.h"

#include "net/Connection.h"
#include "table/TableGame.h"

#include <chrono>

AppContext::AppContext(QObject* parent)
    : QObject(parent),
      rng_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()))
{}

AppContext::~AppContext()
{
    // Windows first: they may still reach the connection and the table while they close.
    while (!windows_.empty()) {
        delete windows_.back().data();
        windows_.pop_back();
    }
}

void AppContext::adoptWindow(QWidget* window)
{
    if (window)
        windows_.emplace_back(window);
}

frmTemp& AppContext::temp()
{
    if (!temp_)
        temp_ = std::make_unique<frmTemp>(*this);
    return *temp_;
}

TableGame& AppContext::table()
{
    if (!table_)
        table_ = std::make_unique<TableGame>(*this);
    return *table_;
}

double AppContext::rnd()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
}

void AppContext::endProgram()
{
    if (ended_)
        return;
    ended_ = true;
    if (temp_)
        temp_->shutDown();
    if (table_)
        table_->stopTimers();
    if (quitHook)
        quitHook();
}
