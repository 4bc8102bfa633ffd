#include "account/ResetRequest.h"

#include "net/Text1252.h"

#include <algorithm>

namespace ResetRequest {

namespace {

bool isLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

bool HolderAccepts(QChar c)
{
    return isLetter(c) || c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('\b');
}

bool AccountAccepts(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('\b');
}

QValidator::State HolderRule::validate(QString& input, int& /*pos*/) const
{
    if (!std::all_of(input.begin(), input.end(), HolderAccepts))
        return Invalid;
    input = input.toUpper();
    return Acceptable;
}

std::optional<Failure> Check(const QString& holder, const QString& account)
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
