/*
 * Checks the two boxes of a password reset, the holder before the account, and composes the
 * request from them.
 */
#include "account/ResetRequest.h"

#include "proto/Messages.h"
#include "proto/Text1252.h"

namespace ResetRequest {

// Nothing is trimmed, so a single blank counts as filled.
std::optional<Failure> check(const QString& holder, const QString& account)
{
    if (holder.isEmpty())
        return Failure{"Nama rekening harus diisi", Box::Holder};
    if (account.isEmpty())
        return Failure{"Nomor rekening harus diisi", Box::Account};
    return std::nullopt;
}

std::string Request(const QString& holder, const QString& account)
{
    return msg::compose(msg::PasswordReset{.bankHolder = toWire(holder), .bankAccount = toWire(account)});
}

} // namespace ResetRequest
