#include "console/LoginGuard.h"

#include <algorithm>

namespace console {

bool LoginGuard::refused(const QString& address, int64_t now)
{
    const auto it = addresses_.constFind(address);
    if (it == addresses_.constEnd())
        return false;
    const auto& f = it->failures;
    const auto recent =
        std::count_if(f.begin(), f.end(), [&](int64_t at) { return now - at < limits_.windowSeconds; });
    return recent >= limits_.failuresPerAddress;
}

std::optional<int64_t> LoginGuard::failed(const QString& address, int64_t now)
{
    forgetOld(now);
    Address& a = addresses_[address];
    a.failures.push_back(now);
    while (a.failures.size() > static_cast<size_t>(std::max(1, limits_.failuresPerAddress)))
        a.failures.pop_front();
    if (a.audited && now - a.auditedAt < limits_.auditSeconds) {
        ++a.unaudited;
        return std::nullopt;
    }
    const int64_t skipped = a.unaudited;
    a.audited = true;
    a.auditedAt = now;
    a.unaudited = 0;
    return skipped;
}

void LoginGuard::forgetOld(int64_t now)
{
    // Once a minute at most: an address whose failures no longer count and whose audit pause is
    // over is the same as one never seen, but for the failures not yet recorded.
    if (now - sweptAt_ < 60)
        return;
    sweptAt_ = now;
    for (auto it = addresses_.begin(); it != addresses_.end();) {
        const Address& a = it.value();
        const bool stale = a.unaudited == 0 && now - a.auditedAt >= limits_.auditSeconds &&
                           (a.failures.empty() || now - a.failures.back() >= limits_.windowSeconds);
        it = stale ? addresses_.erase(it) : std::next(it);
    }
}

} // namespace console
