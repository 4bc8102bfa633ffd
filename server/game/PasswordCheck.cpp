#include "game/PasswordCheck.h"

#include "store/Accounts.h"

namespace game {

void InlinePasswordCheck::check(std::string hash, std::string password, std::function<void(bool)> done)
{
    done(store::verifyPassword(hash, password));
}

void InlinePasswordCheck::hash(std::string password, store::PwhashLimits limits,
                               std::function<void(std::string)> done)
{
    done(store::hashPassword(password, limits));
}

} // namespace game
