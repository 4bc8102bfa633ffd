/*
 * Builds the client's text messages from rounds, table figures and list rows, keeping no state
 * between calls. Message builders fill a msg struct and let msg::compose lay it out; the three
 * lists compose only their head and append rows by hand until the frame is full. Bets are stored
 * in credits and the other round amounts in coins, so rooms::creditDivisor converts whichever side
 * a message needs. The three resume texts share tableFields and then add what their own state
 * requires.
 */
#include "game/Messages.h"

#include "proto/Frame.h"
#include "proto/Messages.h"
#include "proto/Rooms.h"
#include "proto/VeskEncrypt.h"

#include <algorithm>
#include <ctime>

namespace game::out {

namespace {

// Widening to int64_t makes a uint8_t card print as decimal digits; appended directly it would
// become a single raw character.
std::string num(int64_t v)
{
    return std::to_string(v);
}

// Appends pieces after head, separated by sep, for as long as they fit one frame.
std::string fitted(std::string head, const std::vector<std::string>& pieces, char sep)
{
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Every piece but the first also costs its separator: after a 4-character head, two
        // 10-character pieces bring the text to 14, then 25.
        const size_t extra = pieces[i].size() + (i ? 1 : 0);
        // Stops at the first piece that does not fit, even if a later one is shorter, so a list
        // loses its tail and never a row from the middle. The caller's order decides what
        // survives.
        if (head.size() + extra > static_cast<size_t>(frame::MaxPayload))
            break;
        if (i)
            head += sep;
        head += pieces[i];
    }
    return head;
}

// Multiplies credits by the room's divisor: a bet of 20 at divisor 5 becomes 100 coins. Places
// without a stored bet stay 0.
std::array<int64_t, 4> betsInCoins(const store::Round& r)
{
    const int d = rooms::creditDivisor(r.room);
    std::array<int64_t, 4> out{};
    for (size_t i = 0; i < out.size() && i < r.bets.size(); ++i)
        out[i] = static_cast<int64_t>(r.bets[i]) * d;
    return out;
}

// The fields "j", "pg" and "k" begin with; cards: the face-up cards (or the double-up row).
template <class M> M tableFields(const store::Round& r, const TableFigures& t, std::string cards)
{
    const std::array<int64_t, 4> bets = betsInCoins(r);
    M m{};
    m.tableNo = t.tableNo;
    // The message type decides at compile time which field takes the text: row if it has one,
    // cards otherwise.
    if constexpr (requires { m.row; })
        m.row = std::move(cards);
    else
        m.cards = std::move(cards);
    m.bet1 = bets[0];
    m.bet2 = bets[1];
    m.bet3 = bets[2];
    m.bet4 = bets[3];
    m.fullHouseRank = r.fullHouseRank;
    m.credit = t.credit;
    m.balance = t.balance;
    m.royalFigure = t.figures[0];
    m.fiveKindFigure = t.figures[1];
    m.straightFlushFigure = t.figures[2];
    m.fourKindFigure = t.figures[3];
    m.room = t.room;
    return m;
}

} // namespace

std::string jackpotDigits(const std::array<int, 4>& f)
{
    return jackpot::encode(f);
}

// The step is appended as a raw character code, not a digit: at step 2 with card 17 the text is
// the figures, "17", then the character with code 2.
std::string stepCards(const std::array<int, 4>& figures, int step, const std::array<uint8_t, 7>& c)
{
    std::string out = jackpotDigits(figures);
    if (step == 1)
        out += num(c[0]) + "|" + num(c[2]);
    else if (step == 2)
        out += num(c[4]);
    else
        out += num(c[5]);
    out += static_cast<char>(step);
    return msg::compose(msg::StepCards{.cards = out});
}

std::string result(const ResultFields& r)
{
    // Indexed by step; entry 0 only keeps the index aligned. Each step's list drops the card dealt
    // before it, matching stepCards: position 4 is gone from step 3 on, position 5 at step 4.
    static const std::array<std::vector<int>, 5> unseen{{
        {1, 2, 3, 4, 5, 6}, // step 1 never ends a round; the client ignores the field then
        {1, 2, 3, 4, 5, 6},
        {1, 3, 4, 5, 6},
        {1, 3, 5, 6},
        {1, 3, 6},
    }};
    // Keeps the table index in range. The step field of the message still carries r.step
    // unclamped.
    const int step = std::clamp(r.step, 1, 4);
    std::string cards;
    for (int p : unseen[static_cast<size_t>(step)]) {
        if (!cards.empty())
            cards += '|';
        cards += num(r.cards[static_cast<size_t>(p)]);
    }
    return msg::compose(msg::RoundResult{.handRow = r.handRow,
                                         .spare = r.spare,
                                         .unused3 = "",
                                         .royalFigure = r.figures[0],
                                         .fiveKindFigure = r.figures[1],
                                         .straightFlushFigure = r.figures[2],
                                         .fourKindFigure = r.figures[3],
                                         .credit = r.credit,
                                         .balance = r.balance,
                                         .fullHouseBonus = r.fullHouseBonus,
                                         .prize = r.prize,
                                         .murni = r.murni,
                                         .hitRow = r.hitRow,
                                         .cards = cards,
                                         .step = r.step,
                                         .unused16 = "",
                                         .unused17 = ""});
}

std::string tableList(const std::vector<store::ListEntry>& entries)
{
    auto build = [&](size_t marks) {
        std::string out = msg::compose(msg::TableList{});
        for (const store::ListEntry& e : entries) {
            // Cuts from the end, so the codes at the front, the newest ones, are kept longest.
            const std::string m = e.marks.substr(0, marks);
            out += num(e.tableNo) + "." + num(e.status) + "." + e.occupant + "." + jackpotDigits(e.jackpot) +
                   "." + (m.empty() ? "/" : m) + "\r";
        }
        return out;
    };
    const size_t limit = static_cast<size_t>(frame::MaxPayload);
    // Fewer mark codes per table until it fits; then, without marks, fewer rows.
    std::string out;
    // Rebuilds the whole text with 10, 9, 8 and so on codes per table. The break at 0 must come
    // before the decrement, because size_t would wrap around.
    for (size_t marks = 10;; --marks) {
        out = build(marks);
        if (out.size() <= limit || marks == 0)
            break;
    }
    while (out.size() > limit) {
        // The text ends with "\r", so the search starts one character earlier to find the end of
        // the previous row: "a:X\rY\r" becomes "a:X\r". With a single row left nothing is found
        // and only the two characters "a:" remain.
        const size_t cut = out.rfind('\r', out.size() - 2);
        out.resize(cut == std::string::npos ? 2 : cut + 1);
    }
    return out;
}

std::string specialHands(const std::vector<store::SpecialHand>& hands)
{
    std::vector<std::string> records;
    for (const store::SpecialHand& h : hands)
        records.push_back(timeText(h.at) + "#" + h.kind + "#" + h.player + "#" + num(h.bet) + "#" +
                          num(h.score) + "#" + h.cards);
    return fitted(msg::compose(msg::SpecialHands{}), records, ';');
}

std::string history(const std::vector<store::Round>& rounds)
{
    std::vector<std::string> rows;
    for (const store::Round& r : rounds) {
        // Win and credits are divided back to credits to match totalBet, which is already in
        // credits.
        const int rd = rooms::creditDivisor(r.room);
        // A jackpot hit replaces the hand row and hides the murni flag: hitRow 3 gives "JPOT3",
        // while row 2 with murni gives "2|1".
        const std::string code = r.hitRow ? "JPOT" + num(r.hitRow)
                                          : num(r.handRow) + (r.murni ? std::string("|1") : std::string());
        rows.push_back(timeText(r.finishedAt) + ";" + num(r.tableNo) + ";" + num(r.totalBet()) + ";" +
                       num(r.shownWin() / rd) + ";" + num(r.creditBefore / rd) + ";" +
                       num(r.creditAfter / rd) + ";" + store::cardsText(r.cards.data(), r.cards.size()) +
                       ";" + code);
    }
    return fitted(msg::compose(msg::History{}), rows, '*');
}

std::string timeText(int64_t epochSeconds)
{
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    // Uses the process's time zone; the _r form writes to the caller's tm instead of a shared
    // static one.
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::string resumeBetting(const store::Round& r, const TableFigures& t)
{
    // Only the face-up cards of the steps already dealt: the client deals the rest later and
    // refuses a step whose place already holds a card.
    std::array<uint8_t, 7> seen{};
    // Undealt positions stay 0, and all seven are passed on so each card keeps its place.
    seen[0] = r.cards[0];
    seen[2] = r.cards[2];
    if (r.step >= 2)
        seen[4] = r.cards[4];
    if (r.step >= 3)
        seen[5] = r.cards[5];
    auto m = tableFields<msg::ResumeRound>(r, t, store::cardsText(seen.data(), seen.size()));
    m.announcement = t.announcement;
    return msg::compose(m);
}

std::string resumeResult(const store::Round& r, const TableFigures& t)
{
    auto m = tableFields<msg::ResumeResult>(r, t, store::cardsText(r.cards.data(), r.cards.size()));
    m.handRow = r.handRow;
    m.spare = r.spare;
    m.fullHouseBonus = r.fullHouseBonus;
    m.prize = r.prize;
    m.murni = r.murni;
    m.hitRow = r.hitRow;
    // The table credit without this round's payout, floored at zero: credit 500 and payout 120
    // give 380, credit 50 gives 0.
    m.creditLeft = std::max<int64_t>(0, t.credit - r.payout);
    m.announcement = t.announcement;
    return msg::compose(m);
}

std::string resumeGamble(const store::Round& r, const TableFigures& t)
{
    auto m = tableFields<msg::ResumeGamble>(r, t, r.gambleRow);
    m.stake = r.stake;
    // After a jackpot hit the win belongs to the row it moved to, so that row is sent instead of
    // the hand's own.
    m.handRow = r.hitRow ? r.hitRow : r.handRow;
    m.announcement = t.announcement;
    return msg::compose(m);
}

} // namespace game::out
