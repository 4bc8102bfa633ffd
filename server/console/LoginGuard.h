#pragma once
// What the console remembers of failed logins per address, in memory: past a number of failures
// within ten minutes an address's logins are refused without a password check, and its
// failures reach the audit at most once a minute, each row telling how many came in between.

#include <QHash>
#include <QString>

#include <cstdint>
#include <deque>
#include <optional>

namespace console {

class LoginGuard
{
  public:
    struct Limits
    {
        int failuresPerAddress = 20;
        int64_t windowSeconds = 10 * 60;
        int64_t auditSeconds = 60;
    };

    explicit LoginGuard(Limits limits) : limits_(limits) {}

    // The address is past its failures: refuse its logins without a check.
    bool refused(const QString& address, int64_t now);
    // A failed (or refused) login of the address. Returns, when it is to be audited now, how
    // many of the address's failures since its last audit row went unrecorded.
    std::optional<int64_t> failed(const QString& address, int64_t now);

  private:
    struct Address
    {
        std::deque<int64_t> failures; // the latest, at most failuresPerAddress of them
        int64_t auditedAt = 0;
        bool audited = false;
        int64_t unaudited = 0;
    };
    void forgetOld(int64_t now);

    Limits limits_;
    QHash<QString, Address> addresses_;
    int64_t sweptAt_ = 0;
};

} // namespace console
