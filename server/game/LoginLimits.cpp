/*
 * Keeps, per address, the running checks and recent failures that decide whether a login is
 * refused or waits. Each checkStarted needs one checkEnded, or the address keeps a slot taken.
 */
#include "game/LoginLimits.h"

namespace game {

void LoginLimits::forget(const std::string& address, int64_t now)
{
    const auto it = addresses_.find(address);
    if (it == addresses_.end())
        return;
    auto& failures = it->second.failures;
    // With the window at 600, a failure at 1000 still counts at 1599 and is dropped at 1600.
    while (!failures.empty() && failures.front() <= now - FailureWindow)
        failures.pop_front();
    if (failures.empty() && it->second.checking == 0)
        addresses_.erase(it); // nothing left to remember: the map does not grow with every address seen
}

bool LoginLimits::locked(const std::string& address, int64_t now)
{
    forget(address, now);
    const auto it = addresses_.find(address);
    return it != addresses_.end() && static_cast<int>(it->second.failures.size()) >= failuresPerAddress_;
}

bool LoginLimits::mayStart(const std::string& address) const
{
    const auto it = addresses_.find(address);
    return it == addresses_.end() || it->second.checking < checksPerAddress_;
}

void LoginLimits::checkStarted(const std::string& address)
{
    ++addresses_[address].checking;
}

void LoginLimits::checkEnded(const std::string& address, bool failed, int64_t now)
{
    Address& a = addresses_[address];
    if (a.checking > 0)
        --a.checking;
    if (failed)
        a.failures.push_back(now);
    // Runs last, because it may erase the entry that a refers to.
    forget(address, now);
}

} // namespace game
