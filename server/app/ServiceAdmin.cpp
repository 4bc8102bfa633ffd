/*
 * Carries out operator commands against the database and then passes on to the running server what
 * a player should hear. runServiceAdmin picks a branch by the first words; the branch checks its
 * arguments, runs a console action inside committed, prints the outcome and, where there are push
 * words, hands them to told. The order matters: told runs after the commit, so a server that
 * cannot be reached leaves the change stored and alters only the printed line. The result is 0 for
 * done, 1 for refused and nullopt for a command not recognised here.
 */
#include "app/ServiceAdmin.h"
#include "app/SecretInput.h"

#include "app/Control.h"
#include "console/OperatorActions.h"
#include "game/Messages.h"
#include "store/Accounts.h"
#include "store/Bank.h"
#include "store/Chat.h"
#include "store/Db.h"
#include "store/Profiles.h"

#include <QTextStream>

namespace app {

using console::accountLock;
using console::ActionDone;
using console::BonusGranted;
using console::bookDeposit;
using console::chatLock;
using console::chatReply;
using console::closeReset;
using console::CommandLine;
using console::decideConfirmation;
using console::decideWithdrawal;
using console::grantBonus;
using console::messageNotice;
using console::newPasswordHash;
using console::setPlayerMobile;
using console::setPlayerPassword;

namespace {

// Each call makes a temporary stream that flushes when its statement ends, so the output keeps its
// order with the separate streams used elsewhere.
QTextStream out()
{
    return QTextStream(stdout);
}

// Returns 1 so that a branch can print its message and leave with the failure result in one
// statement.
int fail(const QString& text)
{
    QTextStream(stderr) << "kelvira-server: " << text << "\n";
    return 1;
}

QString when(int64_t at)
{
    return QString::fromStdString(game::out::timeText(at));
}

// Accepts whole numbers above zero: "12" gives 12, while "0", "-5", "12x" and a value too large
// for 64 bits give nothing. Callers use the empty result as the sign to print their usage.
std::optional<int64_t> number(const QString& word)
{
    bool ok = false;
    const qlonglong v = word.toLongLong(&ok);
    if (!ok || v <= 0)
        return std::nullopt;
    return v;
}

// An unknown name leaves by exception, which this code does not catch, so the caller of
// runServiceAdmin has to handle AccountError. Thrown inside committed, it skips the commit.
store::Account player(store::Db& db, const QString& name)
{
    const std::optional<store::Account> a = store::findAccount(db, store::normaliseName(name.toStdString()));
    if (!a)
        throw store::AccountError("no player is named " + store::normaliseName(name.toStdString()));
    return *a;
}

// Tells the player through the running server and says what became of it; later: what the
// player sees when the server could not be asked.
int told(const Options& o, const QStringList& request, const char* later)
{
    // Offline and NoServer are not failures: the change is already committed, so the result is 0
    // in each case and only the wording differs.
    switch (push(controlPath(o), request)) {
    case PushResult::Sent:
        out() << "the player was told\n";
        break;
    case PushResult::Offline:
        out() << "the player is not online: " << later << "\n";
        break;
    case PushResult::NoServer:
        out() << "the server is not running: " << later << "\n";
        break;
    }
    return 0;
}

constexpr const char* AtLogin = "the next login shows it";
constexpr const char* NotShown = "the reply is stored; the player sees it at the next login";

QString decidedText(const store::Decided& d)
{
    return QString("%1 %2, balance %3\n").arg(QString::fromStdString(d.player)).arg(d.amount).arg(d.balance);
}

// Runs an action (with its audit row) in a transaction of its own and returns what it returned;
// the push follows the commit.
template <typename Fn> auto committed(store::Db& db, Fn fn)
{
    // The commit is reached only when fn returns; an exception passes it by. An empty optional or
    // false from fn is an ordinary result here, so the transaction is still committed and the
    // caller decides what to print.
    store::Transaction tx(db);
    auto done = fn();
    tx.commit();
    return done;
}

int withdrawals(const Options& o, store::Db& db, const QStringList& c, int64_t now)
{
    // The word count alone selects the list, so both the singular and the plural word print it
    // when they stand alone.
    if (c.size() == 1) {
        for (const store::Withdrawal& w : store::pendingWithdrawals(db))
            out() << w.id << "  " << when(w.at) << "  " << QString::fromStdString(w.player) << "  "
                  << w.amount << "  " << QString::fromStdString(w.bank) << "\n";
        return 0;
    }
    // The id stays empty unless there are exactly three words, and the test below looks at it
    // first, so c[1] is read only when it exists.
    const std::optional<int64_t> id = c.size() == 3 ? number(c[2]) : std::nullopt;
    if (!id || (c[1] != "pay" && c[1] != "reject"))
        return fail("usage: withdrawals | withdrawal pay ID | withdrawal reject ID");
    const bool pay = c[1] == "pay";
    const auto d = committed(db, [&] { return decideWithdrawal(db, CommandLine, *id, pay, now); });
    if (!d)
        return fail("no pending withdrawal has that number");
    out() << (pay ? "paid: " : "rejected, the amount is back: ") << decidedText(d->decided);
    // An empty push means there is nothing to tell the player; the decision itself is done, hence
    // 0.
    if (d->push.isEmpty())
        return 0;
    return told(o, d->push, AtLogin);
}

int confirmations(const Options& o, store::Db& db, const QStringList& c, int64_t now)
{
    if (c.size() == 1) {
        for (const store::Confirmation& k : store::pendingConfirmationList(db))
            out() << k.id << "  " << when(k.at) << "  " << QString::fromStdString(k.player) << "  "
                  << k.amount << "\n";
        return 0;
    }
    const std::optional<int64_t> id = c.size() == 3 ? number(c[2]) : std::nullopt;
    if (!id || (c[1] != "approve" && c[1] != "reject"))
        return fail("usage: confirmations | confirmation approve ID | confirmation reject ID");
    const bool approve = c[1] == "approve";
    // An empty result means that no pending confirmation has this id, for instance because it was
    // decided before; no balance is printed then.
    const auto d = committed(db, [&] { return decideConfirmation(db, CommandLine, *id, approve, now); });
    if (!d)
        return fail("no pending deposit confirmation has that number");
    out() << (approve ? "approved: " : "rejected: ") << decidedText(d->decided);
    if (d->push.isEmpty())
        return 0;
    return told(o, d->push, AtLogin);
}

int resets(store::Db& db, const QStringList& c, int64_t now)
{
    if (c.size() == 1) {
        for (const store::ResetRequest& r : store::openResetRequests(db))
            out() << r.id << "  " << when(r.at) << "  " << QString::fromStdString(r.holder) << "  "
                  << QString::fromStdString(r.bankAccount) << "  "
                  << (r.player.empty() ? QString("(no account matches)")
                                       : QString::fromStdString(r.player + " " + r.mobile))
                  << "\n";
        return 0;
    }
    // "done" is the only action, so it is folded into the id: another word in its place leaves the
    // id empty and prints the usage. Closing a request sends no push, which is why this function
    // takes no Options.
    const std::optional<int64_t> id = c.size() == 3 && c[1] == "done" ? number(c[2]) : std::nullopt;
    if (!id)
        return fail("usage: resets | reset done ID");
    if (!committed(db, [&] { return closeReset(db, CommandLine, *id, now); }))
        return fail("no open reset request has that number");
    out() << "reset request " << *id << " closed\n";
    return 0;
}

int chat(const Options& o, store::Db& db, const QStringList& c, int64_t now)
{
    if (c.size() >= 2 && c[1] == "lines") {
        // The words after "lines" are joined into one name, so a name with spaces needs no quotes
        // here. Without a name the account is 0, and the list is not narrowed to a player.
        const int64_t account = c.size() >= 3 ? player(db, c.mid(2).join(' ')).id : 0;
        for (const store::ChatLine& l : store::latestChat(db, account, 50))
            out() << when(l.at) << "  "
                  << QString::fromStdString(l.fromPlayer ? l.player : l.operatorName + " > " + l.player)
                  << ": " << QString::fromStdString(l.text) << "\n";
        return 0;
    }
    if (c.size() >= 4 && c[1] == "reply") {
        // The name is the single argument c[2] and all later words form the text: "chat reply anna
        // see you soon" sends "see you soon" to anna. The lookup runs inside the transaction,
        // together with the stored reply.
        const QStringList words = committed(db, [&] {
            return chatReply(db, CommandLine, player(db, c[2]), o.settings.chatOperator,
                             c.mid(3).join(' ').toStdString(), now);
        });
        return told(o, words, NotShown);
    }
    if (c.size() == 3 && (c[1] == "lock" || c[1] == "unlock")) {
        const QStringList words =
            committed(db, [&] { return chatLock(db, CommandLine, player(db, c[2]), c[1] == "lock", now); });
        return told(o, words, AtLogin);
    }
    return fail("usage: chat lines [NAME] | chat reply NAME TEXT | chat lock NAME | chat unlock NAME");
}

} // namespace

std::optional<int> runServiceAdmin(const Options& o, store::Db& db, int64_t now)
{
    const QStringList& c = o.command;
    // value() returns a temporary; binding it to a const reference keeps it alive to the end of
    // the function.
    const QString& w = c.value(0);
    if (w == "withdrawals" || w == "withdrawal")
        return withdrawals(o, db, c, now);
    if (w == "confirmations" || w == "confirmation")
        return confirmations(o, db, c, now);
    if (w == "resets" || w == "reset")
        return resets(db, c, now);
    if (w == "chat")
        return chat(o, db, c, now);
    if (w == "bonus") {
        // number() turns away zero and negative amounts before the transaction opens, so a bonus
        // can only add credit.
        const std::optional<int64_t> amount = c.size() == 3 ? number(c[2]) : std::nullopt;
        if (!amount)
            return fail("usage: bonus NAME AMOUNT");
        const BonusGranted g =
            committed(db, [&] { return grantBonus(db, CommandLine, player(db, c[1]), *amount, now); });
        out() << "bonus credit now " << g.bonus << "\n";
        return told(o, g.push, AtLogin);
    }
    // Parsed without number(), so zero and negative amounts go on to bookDeposit, which has to
    // deal with them. A deposit with another word count matches no branch and ends as nullopt.
    if (c.size() == 3 && w == "deposit") {
        bool ok = false;
        const qlonglong amount = c[2].toLongLong(&ok);
        if (!ok)
            return fail("the amount must be a whole number");
        const ActionDone d =
            committed(db, [&] { return bookDeposit(db, CommandLine, player(db, c[1]), amount, now); });
        out() << "new balance " << d.decided.balance << "\n";
        return told(o, d.push, AtLogin);
    }
    if (c.size() == 4 && c[0] == "user" && c[1] == "password") {
        // Hashed before the transaction: the server's writes do not wait for it.
        const std::optional<std::string> hash = newPasswordHash(passwordArgument(c[3]), o.settings.pwhash);
        if (!hash)
            return fail("a password has 6 to 12 characters with a letter and a digit, without ; ' or \"");
        // The account is looked up after the hash is made, so an unknown name is reported only
        // once the password has been read and accepted. The lambda returns the account for the
        // line printed below.
        const store::Account a = committed(db, [&] {
            const store::Account named = player(db, c[2]);
            setPlayerPassword(db, CommandLine, named, *hash, now);
            return named;
        });
        out() << "password of " << QString::fromStdString(a.name) << " set\n";
        return 0;
    }
    if (c.size() == 3 && c[0] == "user" && (c[1] == "lock" || c[1] == "unlock")) {
        const bool lock = c[1] == "lock";
        // Looked up outside committed because the name is printed afterwards; an unknown name
        // throws before a transaction begins.
        const store::Account a = player(db, c[2]);
        const QStringList words = committed(db, [&] { return accountLock(db, CommandLine, a, lock, now); });
        out() << "account of " << QString::fromStdString(a.name) << (lock ? " locked\n" : " unlocked\n");
        if (words.isEmpty())
            return 0;
        return told(o, words, "the lock holds from the next login");
    }
    if (w == "message") {
        // The two forms differ by one word: the text starts at word 2 for "all" and at word 3
        // after "to NAME". The minimum counts make sure at least one text word is there, though it
        // may be blank.
        const bool all = c.size() >= 3 && c[1] == "all";
        const bool one = c.size() >= 4 && c[1] == "to";
        if (!all && !one)
            return fail("usage: message all TEXT | message to NAME TEXT");
        const QStringList words = committed(db, [&] {
            // The empty name is what tells messageNotice that the text is for everyone.
            const std::string name = one ? player(db, c[2]).name : std::string();
            return messageNotice(db, CommandLine, name, c.mid(all ? 2 : 3).join(' ').toStdString(), now);
        });
        // Here empty words mean refusal, unlike in the lock branch above, where they mean there is
        // nothing to send.
        if (words.isEmpty())
            return fail("the text is empty");
        return told(o, words, "nobody sees it");
    }
    if (c.size() == 4 && c[0] == "user" && c[1] == "mobile") {
        const store::Account a = player(db, c[2]);
        // False means the number was not accepted. No push follows, since the player is not told
        // of this change.
        if (!committed(db, [&] { return setPlayerMobile(db, CommandLine, a, c[3].toStdString(), now); }))
            return fail("a mobile number starts with 0 and has 10 to 12 digits");
        out() << "mobile number of " << QString::fromStdString(a.name) << " set\n";
        return 0;
    }
    // Also reached by "user" commands with other words or counts, which leaves them to the caller.
    return std::nullopt;
}

QString serviceUsage()
{
    return "  kelvira-server [--db FILE] user password NAME PASSWORD   (PASSWORD - reads it from stdin)\n"
           "  kelvira-server [--db FILE] user mobile NAME NUMBER\n"
           "  kelvira-server [--db FILE] user lock NAME | user unlock NAME\n"
           "  kelvira-server [--db FILE] message all TEXT | message to NAME TEXT\n"
           "  kelvira-server [--db FILE] withdrawals | withdrawal pay ID | withdrawal reject ID\n"
           "  kelvira-server [--db FILE] confirmations | confirmation approve ID | confirmation reject ID\n"
           "  kelvira-server [--db FILE] bonus NAME AMOUNT\n"
           "  kelvira-server [--db FILE] resets | reset done ID\n"
           "  kelvira-server [--db FILE] chat lines [NAME] | chat reply NAME TEXT\n"
           "  kelvira-server [--db FILE] chat lock NAME | chat unlock NAME\n";
}

} // namespace app
