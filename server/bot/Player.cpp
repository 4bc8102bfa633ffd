/*
 * Plays the game as a client would and checks the server's figures against its own account of the
 * money. The cycle is next, request, onMessage, handler, next: next picks a request from the
 * phase, request stores its text and the answer word it expects, and the handler for that answer
 * updates the money and the phase. At most one request is out at a time, and handlers read
 * pendingText_ to learn what was asked. After a lost connection the player logs in again, and
 * onLogin compares the resumed money with what the lost request could have caused.
 */
#include "bot/Player.h"

#include "hand/HandEval.h"
#include "proto/Messages.h"
#include "proto/Rooms.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bot {

namespace {

// A message read through its definition; empty fields when it does not read.
template <class M> M fieldsOf(const std::string& text)
{
    return msg::read<M>(text).value_or(M{});
}

int64_t num(const msg::Number& n)
{
    return static_cast<int64_t>(n.val());
}

} // namespace

Player::Player(PlayerConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)), rng_(config_.seed)
{
    think_.setSingleShot(true);
    think_.setTimerType(Qt::PreciseTimer);
    connect(&think_, &QTimer::timeout, this, [this] {
        // The clock is read when the text really leaves, so think time does not count as answer
        // time.
        sentAt_ = clock_.nsecsElapsed() / 1000;
        connection_.send(pendingText_);
    });
    connect(&connection_, &Connection::message, this, &Player::onMessage);
    connect(&connection_, &Connection::closed, this, &Player::onClosed);
    // Runs on each connection, including those after a loss, so a resumed game also begins with a
    // login.
    connect(&connection_, &Connection::connected, this, [this] {
        connectedOnce_ = true;
        phase_ = Phase::Login;
        request(msg::compose(msg::Login{.user = config_.name,
                                        .password = config_.password,
                                        .version = "36",
                                        .machine = "bot",
                                        .product = "kelvira"}),
                "login");
    });
    clock_.start();
}

void Player::start()
{
    connection_.open(config_.host, config_.port);
}

// Units of money per credit. bets_ and win_ are held in credits, while credit_, balance_ and
// stake_ are in money: with a divisor of 10, a bet of 5 takes 50 from credit_. A table without a
// room counts one to one.
int Player::divisor() const
{
    const rooms::Room* room = rooms::roomOfTable(config_.table);
    return room ? rooms::creditDivisor(room->value) : 1;
}

int Player::maxBet() const
{
    const rooms::Room* room = rooms::roomOfTable(config_.table);
    return room ? room->maxBet : 10;
}

void Player::problem(const std::string& what)
{
    stats_.problems.push_back(config_.name + ": " + what);
}

// May be called more than once, but finished() is emitted once. Clearing expect_ makes onMessage
// ignore whatever still arrives.
void Player::finish()
{
    if (done_)
        return;
    done_ = true;
    phase_ = Phase::Stopped;
    expect_.clear();
    emit finished();
}

void Player::request(const std::string& text, const char* expect)
{
    pendingText_ = text;
    expect_ = expect;
    ++stats_.requests;
    if (config_.thinkMs > 0) {
        // Without a spread no number is drawn: a seed makes the same decisions as before.
        const double spread = std::clamp(config_.thinkSpread, 0.0, 1.0);
        // A spread of 0.5 on 400 ms gives waits from 200 to 600 ms.
        const double factor =
            spread > 0 ? std::uniform_real_distribution<double>(1 - spread, 1 + spread)(rng_) : 1.0;
        think_.start(static_cast<int>(std::lround(config_.thinkMs * factor)));
        return;
    }
    sentAt_ = clock_.nsecsElapsed() / 1000;
    connection_.send(text);
}

void Player::onClosed()
{
    if (done_ || !config_.reconnect) {
        if (!done_) {
            problem(connectedOnce_ ? "connection lost" : "cannot connect");
            finish();
        }
        return;
    }
    // Only the first close after a loss takes the snapshot. If a reconnect fails, pendingText_ may
    // already hold the login text, and a second snapshot would lose the game request whose effect
    // has to be checked.
    if (!afterLoss_) {
        afterLoss_ = true;
        // A text still waiting for the think timer counts as out too; that does no harm, because
        // unchanged money is among the accepted outcomes.
        lostPending_ = expect_.empty() ? std::string() : pendingText_;
        moneyAtLoss_ = money();
        lostStake_ = stake_;
        lostBet_ = 0;
        // lostBet_ is what the lost request would have staked: up to maxBet() for a new round,
        // otherwise the previous step's bet, in both cases no more than the credit covers. With a
        // credit of 70, a divisor of 10 and a maximum of 10 it is 7.
        const int d = divisor();
        if (lostPending_.rfind("n:", 0) == 0)
            lostBet_ = std::min<int>(maxBet(), static_cast<int>(credit_ / d));
        else if (lostPending_.rfind("d:", 0) == 0 && step_ >= 1 && step_ < 4)
            lostBet_ = std::min<int>(bets_[static_cast<size_t>(step_ - 1)], static_cast<int>(credit_ / d));
        ++stats_.reconnects;
    }
    expect_.clear();
    // A request held back by the think timer must not go out on the new connection ahead of the
    // login.
    think_.stop();
    QTimer::singleShot(200, this, [this] {
        if (!done_ && !connection_.isOpen())
            connection_.open(config_.host, config_.port);
    });
}

void Player::onMessage(const std::string& text)
{
    const std::string word = wordOf(text);
    // These texts can arrive unasked and answer nothing, except "y" when a heartbeat is waiting
    // for it.
    if (expect_.empty() || word == "t" || (word == "y" && expect_ != "y") || word == "wg")
        return;
    const bool loginAnswer = word == "i" || word == "j" || word == "pg" || word == "k" || word == "au";
    // A login may be answered by any of five words, other requests by exactly one. A text that
    // does not fit leaves expect_ set, so the wait goes on; a "u" is also recorded as a problem.
    if (expect_ == "login" ? !loginAnswer : word != expect_) {
        if (word == "u")
            problem("notice " + text);
        return;
    }
    (loginAnswer ? stats_.loginUs : stats_.latencyUs)
        .push_back(static_cast<uint32_t>(clock_.nsecsElapsed() / 1000 - sentAt_));
    expect_.clear();
    if (loginAnswer)
        onLogin(word, text);
    else if (word == "b") {
        if (text.rfind("b:1", 0) != 0) {
            problem("table refused");
            finish();
            return;
        }
        phase_ = Phase::CreditIn;
    } else if (word == "h") {
        const auto f = fieldsOf<msg::CreditAdded>(text);
        credit_ = num(f.credit);
        // A credit move takes money from the balance into the credit, so the balance may only stay
        // or fall.
        if (num(f.balance) > balance_)
            problem("balance grew on a credit move");
        balance_ = num(f.balance);
        phase_ = Phase::Betting;
    } else if (word == "d") {
        onStep(text);
    } else if (word == "e") {
        onResult(text);
    } else if (word == "f") {
        onGambleRow(text);
    } else if (word == "g") {
        onGuess(text);
    }
    if (!done_)
        next();
}

void Player::checkResumedMoney(const std::vector<int64_t>& allowed)
{
    if (std::find(allowed.begin(), allowed.end(), money()) != allowed.end())
        return;
    std::string expected;
    for (int64_t a : allowed) {
        expected += ' ';
        expected += std::to_string(a);
    }
    problem("after the lost connection the money is " + std::to_string(money()) + ", expected one of" +
            expected + " (request out: " + lostPending_ + ")");
}

void Player::onLogin(const std::string& word, const std::string& text)
{
    const int d = divisor();
    // The table fields "j", "pg" and "k" begin with.
    const auto table = [&](const auto& f) {
        if (num(f.tableNo) != config_.table)
            problem("resumed at another table");
        const std::array<const msg::Number*, 4> bets{&f.bet1, &f.bet2, &f.bet3, &f.bet4};
        // The fields carry money, bets_ holds credits: 50 with a divisor of 10 becomes 5.
        for (size_t k = 0; k < 4; ++k)
            bets_[k] = static_cast<int>(num(*bets[k]) / d);
        credit_ = num(f.credit);
        balance_ = num(f.balance);
    };
    const auto result = fieldsOf<msg::ResumeResult>(text);
    if (word == "i") {
        const auto f = fieldsOf<msg::LoginAnswer>(text);
        // Outcomes "2" and "4" let the player in; only "4" brings a credit along, so otherwise it
        // starts at 0.
        if (f.outcome != "2" && f.outcome != "4") {
            problem("login refused: " + text);
            finish();
            return;
        }
        balance_ = num(f.balance);
        credit_ = f.outcome == "4" ? num(f.credit) : 0;
        stake_ = 0;
        step_ = 0;
        phase_ = Phase::Join;
    } else if (word == "j" || word == "pg" || word == "k") {
        ++stats_.resumes;
        if (word == "j")
            table(fieldsOf<msg::ResumeRound>(text));
        else if (word == "pg")
            table(result);
        else
            table(fieldsOf<msg::ResumeGamble>(text));
        stake_ = 0;
        step_ = 0;
        if (word == "j") {
            // An open round stores no step of its own here; the bets above zero tell how far it
            // got. Bets of 5, 5, 0, 0 give step 2, and next() asks for step 3.
            step_ = static_cast<int>(std::count_if(bets_.begin(), bets_.end(), [](int b) { return b > 0; }));
            phase_ = Phase::Betting;
        } else if (word == "pg") {
            const int row = static_cast<int>(num(result.handRow));
            const int hit = static_cast<int>(num(result.hitRow));
            const bool murni = result.murni == "1";
            const int total = bets_[0] + bets_[1] + bets_[2] + bets_[3];
            // The win that may be gambled, in credits. The prize and the bonuses of payoutOf are
            // left out, so it can be smaller than the payout.
            win_ = hit ? (hand::multiplier(hit) + hand::multiplier(row)) * total
                       : hand::multiplier(row) * total * (murni && row <= 4 ? 2 : 1);
            gambleable_ = hit != 0 || row >= 4;
            phase_ = Phase::Result;
        } else {
            stake_ = num(fieldsOf<msg::ResumeGamble>(text).stake);
            phase_ = Phase::Gamble;
        }
    } else {
        problem("unexpected login answer " + text);
        finish();
        return;
    }
    if (afterLoss_) {
        // The request that was out may or may not have gone through; nothing else may differ.
        const std::string& lost = lostPending_;
        // With money 1000, a lost bet of 5 and a divisor of 10, the server may hold 1000 (request
        // not handled) or 950 (bet taken); if it resumes at a result, 950 plus the payout is
        // accepted as well. A lost guess on a stake of 40 allows 1000, 1040 or 960. A guess ending
        // in "x" only moves the stake back, so no further amount is added for it.
        std::vector<int64_t> allowed{moneyAtLoss_};
        const int64_t bet = static_cast<int64_t>(lostBet_) * d;
        if (lost.rfind("n:", 0) == 0 || lost.rfind("d:", 0) == 0 || lost.rfind("e:", 0) == 0) {
            allowed.push_back(moneyAtLoss_ - bet);
            if (word == "pg")
                allowed.push_back(moneyAtLoss_ - bet +
                                  payoutOf(static_cast<int>(num(result.handRow)),
                                           static_cast<int>(num(result.hitRow)), result.murni == "1",
                                           static_cast<int>(num(result.prize)),
                                           result.fullHouseBonus == "1"));
        } else if (lost.rfind("g:", 0) == 0 && lost.back() != 'x') {
            allowed.push_back(moneyAtLoss_ + lostStake_);
            allowed.push_back(moneyAtLoss_ - lostStake_);
        }
        checkResumedMoney(allowed);
        afterLoss_ = false;
        lostPending_.clear();
    }
}

void Player::onStep(const std::string& text)
{
    // The step is the raw value of the last byte, not a digit character: step 2 ends in a byte of
    // value 2.
    const int step = text.empty() ? 0 : static_cast<unsigned char>(text.back());
    const int s = step_ + 1;
    if (step != s) {
        problem("cards of step " + std::to_string(step) + " for step " + std::to_string(s));
        return;
    }
    const int d = divisor();
    // The first step bets the maximum, later ones repeat the previous bet, each capped by the
    // credit. With a maximum of 10, a divisor of 10 and a credit of 250, the bets are 10, 10 and
    // 5, which leaves 0; the server is expected to reckon the same way.
    const int bet = s == 1 ? std::min<int>(maxBet(), static_cast<int>(credit_ / d))
                           : std::min<int>(bets_[static_cast<size_t>(s - 2)], static_cast<int>(credit_ / d));
    bets_[static_cast<size_t>(s - 1)] = bet;
    credit_ -= static_cast<int64_t>(bet) * d;
    step_ = s;
    phase_ = Phase::Betting;
}

// Computes in credits and returns money. Row 0 pays nothing, and a hit row pays the two
// multipliers added together, without prize or bonus. Otherwise rows up to 4 double when murni is
// set and gain the prize, plus 1000 (row 4) or 2000 (rows below) when the bets total exactly 200.
// The full house bonus adds ten times the total, so 200 for bets of 20.
int64_t Player::payoutOf(int row, int hitRow, bool murni, int prize, bool fullHouseBonus) const
{
    const int total = bets_[0] + bets_[1] + bets_[2] + bets_[3];
    int64_t pay = 0;
    if (row == 0)
        return 0;
    if (hitRow)
        pay = static_cast<int64_t>(hand::multiplier(hitRow) + hand::multiplier(row)) * total;
    else {
        pay = static_cast<int64_t>(hand::multiplier(row)) * total * (murni && row <= 4 ? 2 : 1);
        if (row <= 4) {
            pay += prize;
            if (total == 200)
                pay += row == 4 ? 1000 : 2000;
        }
        if (fullHouseBonus)
            pay += 10 * total;
    }
    return pay * divisor();
}

void Player::onResult(const std::string& text)
{
    const auto f = fieldsOf<msg::RoundResult>(text);
    const int s = static_cast<int>(num(f.step));
    const int d = divisor();
    // A "d:" of the last step bets before the result; "e:" or no credit bets nothing.
    if (pendingText_.rfind("d:", 0) == 0 && s >= 2) {
        const int bet = std::min<int>(bets_[static_cast<size_t>(s - 2)], static_cast<int>(credit_ / d));
        bets_[static_cast<size_t>(s - 1)] = bet;
        credit_ -= static_cast<int64_t>(bet) * d;
    }
    const int row = static_cast<int>(num(f.handRow));
    const int hit = static_cast<int>(num(f.hitRow));
    const bool murni = f.murni == "1";
    const int64_t pay = payoutOf(row, hit, murni, static_cast<int>(num(f.prize)), f.fullHouseBonus == "1");
    if (num(f.credit) != credit_ + pay)
        problem("result credit " + f.credit.text + ", expected " + std::to_string(credit_ + pay) + " in " +
                text);
    if (num(f.balance) != balance_)
        problem("result balance " + f.balance.text + ", expected " + std::to_string(balance_));
    // The server's figure is taken over after the comparison, so one difference is reported once
    // and does not spoil the later checks.
    credit_ = num(f.credit);
    ++stats_.rounds;
    const int total = bets_[0] + bets_[1] + bets_[2] + bets_[3];
    win_ = hit ? (hand::multiplier(hit) + hand::multiplier(row)) * total
               : hand::multiplier(row) * total * (murni && row <= 4 ? 2 : 1);
    gambleable_ = row != 0 && (hit != 0 || row >= 4);
    step_ = 0;
    // Row 0 has nothing to collect or gamble, so the next round can start at once.
    phase_ = row ? Phase::Result : Phase::Betting;
}

void Player::onGambleRow(const std::string& text)
{
    const std::string choice = pendingText_.substr(pendingText_.size() - 1);
    const int d = divisor();
    int64_t toStake = 0;
    // After a result nothing is staked yet. A win of 7 with a divisor of 10 puts in 70 for "d",
    // 140 for "b" and 30 for the remaining choice, since the half rounds down.
    if (phase_ == Phase::Result)
        toStake = choice == "d"   ? int64_t{win_} * d
                  : choice == "b" ? int64_t{2} * win_ * d
                                  : int64_t{win_ / 2} * d;
    else if (phase_ == Phase::GambleWon) {
        // After a won guess the stake is already out, so only the difference moves: from a stake
        // of 70, "d" moves 0, "b" adds another 70, and the half returns 40 to the credit and
        // leaves 30.
        const int64_t s = stake_ / d;
        toStake = choice == "d" ? 0 : choice == "b" ? s * d : -(s - s / 2) * d;
    }
    credit_ -= toStake;
    stake_ += toStake;
    if (std::count(text.begin(), text.end(), '|') != 5)
        problem("gamble row " + text);
    ++stats_.gambles;
    phase_ = Phase::Gamble;
}

void Player::onGuess(const std::string& text)
{
    const auto f = fieldsOf<msg::GambleResult>(text);
    const std::string choice = pendingText_.substr(pendingText_.size() - 1);
    if (choice == "x") {
        credit_ += stake_;
        stake_ = 0;
        step_ = 0;
        phase_ = Phase::Betting;
    } else if (f.outcome == "l") {
        stake_ = 0;
        step_ = 0;
        phase_ = Phase::Betting;
    } else {
        stake_ *= 2;
        phase_ = Phase::GambleWon;
    }
    // The credit in this answer includes the stake. With a credit of 100 and a stake of 30, a win
    // must show 160, a loss 100 and "x" 130.
    if (num(f.credit) != credit_ + stake_)
        problem("guess credit " + f.credit.text + ", expected " + std::to_string(credit_ + stake_));
    const int card = static_cast<int>(num(f.card));
    if (choice != "x" && card >= 1 && card <= 54) {
        // Cards 1 to 52 run through the ranks 1 to 13 four times; 53 and 54 get rank 0. Card 20
        // has rank 7, which loses on either choice, and card 21 has rank 8, which wins on "b".
        // Rank 0 loses on both.
        const int rank = card > 52 ? 0 : (card - 1) % 13 + 1;
        const bool shouldWin = choice == "b" ? rank >= 8 : rank >= 1 && rank <= 6;
        if (shouldWin != (f.outcome != "l"))
            problem("guess " + choice + " on card " + f.card.text + " answered " + f.outcome);
    }
}

// Sends the next request, or calls itself after a change of phase that needs none. It must run
// only when no request is out, because request overwrites pendingText_ and expect_.
void Player::next()
{
    const int d = divisor();

    switch (phase_) {
    case Phase::Login:
    case Phase::Stopped:
        return;
    case Phase::Join:
        // Table 0 means no table is joined: the player stays in the lobby and sends heartbeats.
        if (config_.table == 0) {
            phase_ = Phase::Lobby;
            next();
            return;
        }
        request(msg::compose(msg::JoinTable{.tableNo = config_.table, .user = config_.name}), "b");
        return;
    case Phase::Lobby:
        // A heartbeat counts as a round here: the player's run ends after `rounds` of them.
        if (stats_.rounds >= config_.rounds) {
            finish();
            return;
        }
        ++stats_.rounds;
        request(msg::compose(msg::Heartbeat{}), "y");
        return;
    case Phase::CreditIn:
        // Asks for more only while the credit is below one full bet, the balance covers 100
        // credits (1000 at a divisor of 10, but just 1 at a divisor of 1) and the credit would
        // stay within 100000. The phase remains CreditIn until the answer, which moves it to
        // Betting.
        if (credit_ / d < maxBet() && balance_ >= (d == 1 ? 1 : 100 * d) && credit_ / d + 100 <= 100000) {
            request(msg::compose(msg::CreditIn{}), "h");
            return;
        }
        phase_ = Phase::Betting;
        [[fallthrough]];
    case Phase::Betting:
        if (step_ == 0) {
            if (stats_.rounds >= config_.rounds) {
                finish();
                return;
            }
            // Less than one whole credit cannot be bet. The balance test matches the one in
            // CreditIn, so with a maximum bet above 0 the call below does send a request and the
            // two phases do not keep calling each other.
            if (credit_ / d == 0) {
                if (balance_ < (d == 1 ? 1 : 100 * d)) {
                    finish(); // out of money
                    return;
                }
                phase_ = Phase::CreditIn;
                next();
                return;
            }
            bets_ = {};
            request(msg::compose(msg::NewRound{.rank = std::uniform_int_distribution<int>(1, 13)(rng_)}),
                    "d");
            return;
        }
        {
            // The bet is worked out only to foresee the answer: a step before the fourth with
            // something to bet brings cards ("d"), while the fourth step or an empty credit brings
            // the result ("e"). Expecting the wrong word would leave the player waiting.
            const int s = step_ + 1;
            const int bet = std::min<int>(bets_[static_cast<size_t>(s - 2)], static_cast<int>(credit_ / d));
            if (chance(config_.openAllChance))
                request(msg::compose(msg::OpenAllQuery{.step = s}), "e");
            else
                request(msg::compose(msg::StepQuery{.step = s}), s < 4 && bet > 0 ? "d" : "e");
        }
        return;
    case Phase::Result:
    case Phase::GambleWon: {
        const int64_t amount = phase_ == Phase::Result ? win_ : stake_ / d;
        const bool may = phase_ == Phase::GambleWon || (gambleable_ && win_ > 0);
        // chance() comes last, so no number is drawn when gambling is ruled out anyway.
        if (may && amount <= 10000 && chance(phase_ == Phase::Result ? config_.gambleChance : 0.5)) {
            std::string choice = "d";
            const int r = std::uniform_int_distribution<int>(0, 2)(rng_);
            // After a result the win already sits in credit_ and is set aside first, because "b"
            // needs the same amount once more. For a win of 40 at a divisor of 10, a credit of
            // 1000 leaves 600 and allows it; a credit of 700 leaves 300, so the choice stays "d".
            // The limit of 5000 keeps the doubled stake within 10000.
            const int64_t creditLeft = phase_ == Phase::Result ? credit_ - amount * d : credit_;
            if (r == 1 && amount <= 5000 && creditLeft >= amount * d)
                choice = "b";
            else if (r == 2 && amount / 2 > 0)
                choice = "s";
            request(msg::compose(
                        msg::GambleStart{.user = config_.name, .tableNo = config_.table, .choice = choice}),
                    "f");
            return;
        }
        // Collect: nothing is sent; the next request tells the server.
        credit_ += stake_;
        stake_ = 0;
        step_ = 0;
        phase_ = Phase::Betting;
        next();
        return;
    }
    case Phase::Gamble: {
        // Of the ten equally likely draws, one gives "x", five give "b" and four give "s".
        const int r = std::uniform_int_distribution<int>(0, 9)(rng_);
        request(msg::compose(msg::GambleGuess{.user = config_.name,
                                              .tableNo = config_.table,
                                              .choice = r == 0   ? "x"
                                                        : r <= 5 ? "b"
                                                                 : "s"}),
                "g");
        return;
    }
    }
}

} // namespace bot
