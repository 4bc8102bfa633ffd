/*
 * Prepares, checks and composes a registration without touching the form. The fields go through
 * normalised first, then check, then Request; the last two work on the texts as given, so skipping
 * the first step would send untrimmed names and passwords in mixed case. check reports only the
 * first failure, which makes the order of its tests part of the behaviour.
 */
#include "account/Registration.h"

#include "proto/Messages.h"
#include "proto/Text1252.h"

#include <algorithm>
#include <utility>

namespace Registration {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Trims blanks only, as the boxes' trimming does.
QString trimBlanks(const QString& text)
{
    // For "  ab " first stops at 2 and last at 4, which leaves the two characters "ab". In a text
    // of blanks alone first runs up to last, the second loop does nothing and the result is empty.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace

// Works on its own copy. Since both passwords are lowered, "Abc123" repeated as "abc123" counts as
// equal. The other boxes are left as typed.
Fields normalised(Fields f)
{
    f.nick = trimBlanks(f.nick);
    f.holder = trimBlanks(f.holder);
    f.password = f.password.toLower();
    f.repeat = f.repeat.toLower();
    return f;
}

// The e-mail is the one box that may stay empty; the bank is not checked here.
std::optional<Failure> check(const Fields& f)
{
    if (f.sponsor.isEmpty())
        return Failure{"Kode Sponsor harus diisi", Box::Sponsor};
    if (f.holder.isEmpty())
        return Failure{"Nama rekening harus diisi", Box::Holder};
    if (f.account.isEmpty())
        return Failure{"Nomor rekening harus diisi", Box::Account};
    if (f.nick.isEmpty())
        return Failure{"Nickname harus diisi", Box::Nick};
    if (f.mobile.isEmpty())
        return Failure{"Nomor handphone harus diisi", Box::Mobile};
    if (f.password.isEmpty())
        return Failure{"Password harus diisi", Box::Password};
    if (f.repeat.isEmpty())
        return Failure{"Ulangan password harus diisi", Box::Repeat};
    // The pointers refer to f, which outlives the array. The table's order decides which box is
    // named when several hold ";".
    const std::array<std::pair<const QString*, Failure>, 8> named{{
        {&f.sponsor, {"Kode Sponsor tidak boleh memuat tanda ;", Box::Sponsor}},
        {&f.holder, {"Nama rekening tidak boleh memuat tanda ;", Box::Holder}},
        {&f.account, {"Nomor rekening tidak boleh memuat tanda ;", Box::Account}},
        {&f.nick, {"Nickname tidak boleh memuat tanda ;", Box::Nick}},
        {&f.mobile, {"Nomor handphone tidak boleh memuat tanda ;", Box::Mobile}},
        {&f.email, {"Email tidak boleh memuat tanda ;", Box::Email}},
        {&f.password, {"Password tidak boleh memuat tanda ;", Box::Password}},
        {&f.repeat, {"Ulangan password tidak boleh memuat tanda ;", Box::Repeat}},
    }};
    for (const auto& [text, failure] : named)
        if (text->contains(QLatin1Char(';')))
            return failure;
    // Looks at the first character and the length only: "0812345678" has ten characters and
    // passes, "081234567" has nine and fails.
    if (!f.mobile.startsWith(QLatin1Char('0')) || f.mobile.size() < 10)
        return Failure{"Nomor handphone salah", Box::Mobile};
    if (f.password.size() < 6)
        return Failure{"Panjang password minimal 6 karakter", Box::Password};
    if (f.repeat != f.password)
        return Failure{"Ulangan password tidak sama", Box::Repeat};
    // Needs at least one digit and one character that is not a digit: "abc123" passes, "123456"
    // and "abcdef" do not.
    const bool hasDigit = std::any_of(f.password.begin(), f.password.end(), isDigit);
    const bool hasOther =
        std::any_of(f.password.begin(), f.password.end(), [](QChar c) { return !isDigit(c); });
    if (!hasDigit || !hasOther)
        return Failure{"Password harus kombinasi huruf dan angka", Box::Password};
    return std::nullopt;
}

std::string Request(const Fields& f)
{
    // Designated initialisers have to follow the order in which the members of msg::Registration
    // are declared.
    return msg::compose(msg::Registration{.name = toWire(f.nick),
                                          .mobile = toWire(f.mobile),
                                          .bankAccount = toWire(f.account),
                                          .bankHolder = toWire(f.holder),
                                          .password = toWire(f.password),
                                          .sponsor = toWire(f.sponsor),
                                          .email = toWire(f.email),
                                          .bankName = toWire(f.bank),
                                          .mark = "tikus"});
}

} // namespace Registration
