/*
 * Checks that both boxes of a password reset are filled, the holder first, and joins their texts
 * unchanged into the request.
 */
#include "account/ResetRequest.h"

#include "proto/Text1252.h"

namespace ResetRequest {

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
    return "rx:" + toWire(holder) + ";" + toWire(account);
}

} // namespace ResetRequest
