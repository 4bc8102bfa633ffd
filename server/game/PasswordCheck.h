#pragma once
// Checking a password against its stored hash: Argon2 costs tens of milliseconds, so the
// program does it on worker threads (app/HashPool) while the game goes on serving others.

#include "store/Accounts.h"

#include <functional>
#include <string>

namespace game {

class PasswordCheck
{
  public:
    virtual ~PasswordCheck() = default;
    // Checks the password; done runs later on the calling thread (or at once, here) with the
    // outcome.
    virtual void check(std::string hash, std::string password, std::function<void(bool)> done) = 0;
    // Hashes a new password; done runs as above with the hash.
    virtual void hash(std::string password, store::PwhashLimits limits,
                      std::function<void(std::string)> done) = 0;
};

// Checks on the calling thread before returning: for tests and the administration commands.
class InlinePasswordCheck : public PasswordCheck
{
  public:
    void check(std::string hash, std::string password, std::function<void(bool)> done) override;
    void hash(std::string password, store::PwhashLimits limits,
              std::function<void(std::string)> done) override;
};

} // namespace game
