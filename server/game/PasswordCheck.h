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

// A player's password: checked as sent and, when that fails and the text holds capital letters,
// once more in lower case (the client registers passwords in lower case but sends logins and
// the later password entries as typed; accounts an operator made keep their exact case). Both
// checks go through check; done runs once, with the outcome of the whole, so a wrong password
// counts as one failure.
void checkPlayerPassword(PasswordCheck& check, std::string hash, std::string password,
                         std::function<void(bool)> done);

} // namespace game
