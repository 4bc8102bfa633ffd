#include "game/PasswordCheck.h"

#include "store/Accounts.h"

namespace game {

void InlinePasswordCheck::check(std::string hash, std::string password, std::function<void(bool)> done)
{
    done(store::verifyPassword(hash, password));
}

} // namespace game
