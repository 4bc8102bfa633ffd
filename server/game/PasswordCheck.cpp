/*
 * Checks and hashes passwords on the calling thread, and adds the lower-case second try for
 * players on top of any PasswordCheck. The outcome travels through callbacks, so the second try
 * starts inside the first one's done.
 */
#include "game/PasswordCheck.h"

#include "store/Accounts.h"

#include <sodium.h>

#include <memory>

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

namespace {

// A copy of a password that is wiped when the last holder lets it go.
struct WipedText
{
    std::string text;
    ~WipedText() { sodium_memzero(text.data(), text.size()); }
};

} // namespace

void checkPlayerPassword(PasswordCheck& check, std::string hash, std::string password,
                         std::function<void(bool)> done)
{
    // std::function needs a copyable callable, so the lower-case text is shared by pointer and
    // copies of the callback do not copy it.
    auto lowered = std::make_shared<WipedText>(WipedText{password});
    bool capitals = false;
    for (char& ch : lowered->text)
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
            capitals = true;
        }
    // Without capitals the second try would repeat the first, so one check decides.
    if (!capitals) {
        check.check(std::move(hash), std::move(password), std::move(done));
        return;
    }
    // The hash is copied here because the second try needs it again. check is captured by
    // reference and must outlive the first check.
    check.check(hash, std::move(password),
                [&check, hash, lowered = std::move(lowered), done = std::move(done)](bool ok) mutable {
                    if (ok)
                        done(true);
                    else
                        check.check(std::move(hash), std::move(lowered->text), std::move(done));
                });
}

} // namespace game
