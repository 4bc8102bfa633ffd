#include "app/AppContext.h"

#include "net/Connection.h"

#include <chrono>

AppContext::AppContext(QObject* parent)
    : QObject(parent),
      rng_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()))
{}

AppContext::~AppContext() = default;

frmTemp& AppContext::temp()
{
    if (!temp_)
        temp_ = std::make_unique<frmTemp>(*this);
    return *temp_;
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
    if (quitHook)
        quitHook();
}
