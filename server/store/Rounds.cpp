/*
 * Stores game rounds as rows of the rounds table and reads them back as Round values. The reads
 * that return rounds share one column list, which roundFrom takes apart by position, and both
 * writes go through bindMutable, so column order is what holds the code together. insertRound
 * writes what is fixed when a round opens (player, table, seed) with the mutable columns, and
 * updateRound later rewrites the mutable ones by id. The stake is read here but not written. Cards
 * and jackpot figures are kept as texts of numbers joined by bars.
 */
#include "store/Rounds.h"

#include "store/Db.h"

#include <charconv>
#include <limits>

namespace store {

void addRoundOutcome(Db& db)
{
    // Rounds from before keep their payout as the win shown.
    db.execDdl("ALTER TABLE rounds ADD COLUMN final_win INTEGER;");
}

// gambles is NOT NULL and so needs its default for the rows already there. The other new columns
// of rounds stay NULL in them, which roundFrom turns into 0, an empty seed or zero figures.
void addRoundSeeds(Db& db)
{
    // Rounds from before have no seed: they were dealt by the earlier method.
    db.execDdl(R"sql(
ALTER TABLE rounds ADD COLUMN chain_id INTEGER;
ALTER TABLE rounds ADD COLUMN chain_index INTEGER;
ALTER TABLE rounds ADD COLUMN seed TEXT;
ALTER TABLE rounds ADD COLUMN jp_start TEXT;
ALTER TABLE rounds ADD COLUMN rtp INTEGER;
ALTER TABLE rounds ADD COLUMN gambles INTEGER NOT NULL DEFAULT 0;
CREATE INDEX rounds_by_seed ON rounds(chain_id, chain_index);
CREATE TABLE seed_chains(
    id INTEGER PRIMARY KEY,
    table_no INTEGER NOT NULL,
    top_seed TEXT NOT NULL,
    anchor TEXT NOT NULL,
    length INTEGER NOT NULL,
    next_index INTEGER NOT NULL DEFAULT 1,
    made_at INTEGER NOT NULL
);
CREATE INDEX seed_chains_by_table ON seed_chains(table_no, id);
)sql");
}

namespace {

// "a|b|...": the numbers of a stored list.
template <typename T> std::string barList(const T* values, size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        if (i)
            out += '|';
        // to_string promotes a uint8_t to int, so a card code comes out as digits and not as a
        // character: {12, 0, 7} gives "12|0|7".
        out += std::to_string(values[i]);
    }
    return out;
}

// The first n entries of a stored list; missing, bad or out-of-range ones are 0.
template <typename T> void parseBarList(const std::string& text, T* values, size_t n, int64_t highest)
{
    // Fills all n values whatever the text holds. With "5||x" and n = 4, the first entry gives 5,
    // the second is empty and gives 0, the third is no number and gives 0; at is then 5, past the
    // text's 4 characters, so the fourth is 0 too.
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) {
        values[i] = 0;
        if (at > text.size())
            continue;
        // Without a further bar, find returns npos and the minimum makes the entry end at the end
        // of the text.
        const size_t bar = std::min(text.find('|', at), text.size());
        int64_t value = 0;
        const auto [p, ec] = std::from_chars(text.data() + at, text.data() + bar, value);
        // The whole entry has to be consumed, so "7x" counts as bad and not as 7. The range is
        // checked on the 64-bit value before the cast, which therefore can't wrap in the narrower
        // T.
        if (ec == std::errc() && p == text.data() + bar && value >= 0 && value <= highest)
            values[i] = static_cast<T>(value);
        at = bar + 1;
    }
}

} // namespace

std::string figuresText(const std::array<int, 4>& figures)
{
    return barList(figures.data(), figures.size());
}

std::array<int, 4> parseFigures(const std::string& text)
{
    std::array<int, 4> out{};
    parseBarList(text, out.data(), out.size(), std::numeric_limits<int>::max());
    return out;
}

std::string cardsText(const uint8_t* cards, size_t n)
{
    return barList(cards, n);
}

void parseCards(const std::string& text, uint8_t* cards, size_t n)
{
    // 255 is the highest value a uint8_t holds; a stored 256 becomes 0 through the range check.
    parseBarList(text, cards, n, 255);
}

namespace {

// PostgreSQL: the id of the next new round.
constexpr const char* NextRoundIdSql = "SELECT nextval(pg_get_serial_sequence('rounds', 'id'))";

// roundFrom reads these by index: bet1 to bet4 are 7 to 10 and gambles is 37. A new column belongs
// at the end, since one put in the middle shifts the indexes after it.
constexpr const char* Columns =
    "id, account_id, table_no, room, state, step, cards, bet1, bet2, bet3, bet4, fh_rank, credit_before, "
    "started_at, finished_at, hand_row, spare, murni, hit_row, fh_bonus, prize, max_bonus, win, payout, "
    "credit_after, answer, stake, gamble_row, gamble_hidden, gamble_request, gamble_answer, final_win, "
    "chain_id, chain_index, seed, jp_start, rtp, gambles";

Round roundFrom(const Stmt& s)
{
    Round r;
    r.id = s.integer(0);
    r.accountId = s.integer(1);
    r.tableNo = s.integer(2);
    r.room = static_cast<int>(s.integer(3));
    r.state = static_cast<RoundState>(s.integer(4));
    r.step = static_cast<int>(s.integer(5));
    parseCards(s.text(6), r.cards.data(), r.cards.size());
    for (int k = 0; k < 4; ++k)
        r.bets[static_cast<size_t>(k)] = static_cast<int>(s.integer(7 + k));
    r.fullHouseRank = static_cast<int>(s.integer(11));
    r.creditBefore = s.integer(12);
    r.startedAt = s.integer(13);
    // NULL means no result yet and becomes 0; bindMutable turns the 0 back into NULL.
    r.finishedAt = s.isNull(14) ? 0 : s.integer(14);
    r.handRow = static_cast<int>(s.integer(15));
    r.spare = s.text(16);
    r.murni = s.integer(17) != 0;
    r.hitRow = static_cast<int>(s.integer(18));
    r.fullHouseBonus = static_cast<int>(s.integer(19));
    r.prize = static_cast<int>(s.integer(20));
    r.maxBetBonus = static_cast<int>(s.integer(21));
    r.win = static_cast<int>(s.integer(22));
    r.payout = s.integer(23);
    r.creditAfter = s.integer(24);
    r.answer = s.text(25);
    r.stake = s.integer(26);
    r.gambleRow = s.text(27);
    r.gambleHidden = static_cast<int>(s.integer(28));
    r.gambleRequest = s.text(29);
    r.gambleAnswer = s.text(30);
    // NULL leaves finalWin empty, so shownWin falls back to the payout. A stored 0 is different:
    // it is a win that ended at nothing.
    if (!s.isNull(31))
        r.finalWin = s.integer(31);
    r.chainId = s.isNull(32) ? 0 : s.integer(32);
    r.chainIndex = s.isNull(33) ? 0 : static_cast<int>(s.integer(33));
    r.seed = s.isNull(34) ? std::string() : s.text(34);
    if (!s.isNull(35))
        r.figuresAtStart = parseFigures(s.text(35));
    r.rtpPercent = s.isNull(36) ? 0 : static_cast<int>(s.integer(36));
    r.gambles = static_cast<int>(s.integer(37));
    return r;
}

const std::string& latestSql()
{
    // Built on the first call and kept, so the pointer from c_str() stays valid. latestRound and
    // latestRoundAhead both use it, which makes the read sent ahead and the one that needs it the
    // same statement.
    static const std::string sql =
        std::string("SELECT ") + Columns + " FROM rounds WHERE account_id = ? ORDER BY id DESC LIMIT 1";
    return sql;
}

const std::string& historySql()
{
    // The filter is on finished_at, not on the state, so a round that has its result but isn't
    // closed yet is listed as well.
    static const std::string sql = std::string("SELECT ") + Columns +
                                   " FROM rounds WHERE account_id = ? AND finished_at IS NOT NULL "
                                   "ORDER BY id DESC LIMIT ?";
    return sql;
}

// Binds the mutable columns from index 1 on, in the order of the UPDATE below.
void bindMutable(Stmt& s, const Round& r)
{
    // Indexes 1 to 25 are the same in the INSERT and the UPDATE, which is why both statements
    // start with these columns in this order. A column added here moves the indexes that the two
    // callers bind after it.
    s.bind(1, static_cast<int>(r.state)).bind(2, r.step).bind(3, cardsText(r.cards.data(), r.cards.size()));
    for (int k = 0; k < 4; ++k)
        s.bind(4 + k, r.bets[static_cast<size_t>(k)]);
    s.bind(8, r.fullHouseRank);
    // The queries for finished rounds test finished_at IS NOT NULL, so a stored 0 would make an
    // open round count as finished.
    if (r.finishedAt)
        s.bind(9, r.finishedAt);
    else
        s.bindNull(9);
    s.bind(10, r.handRow).bind(11, r.spare).bind(12, r.murni ? 1 : 0).bind(13, r.hitRow);
    s.bind(14, r.fullHouseBonus).bind(15, r.prize).bind(16, r.maxBetBonus).bind(17, r.win);
    s.bind(18, r.payout).bind(19, r.creditAfter).bind(20, r.answer).bind(21, r.gambleRow);
    s.bind(22, r.gambleHidden).bind(23, r.gambleRequest).bind(24, r.gambleAnswer);
    if (r.finalWin)
        s.bind(25, *r.finalWin);
    else
        s.bindNull(25);
}

} // namespace

std::optional<Round> latestRound(Db& db, int64_t accountId)
{
    Stmt s = db.query(latestSql().c_str());
    s.bind(1, accountId);
    if (!s.step())
        return std::nullopt;
    return roundFrom(s);
}

void latestRoundAhead(Db& db, int64_t accountId)
{
    db.query(latestSql().c_str()).bind(1, accountId).ahead();
}

void roundIdAhead(Db& db)
{
    // SQLite gives the id with the insert itself, so there is nothing to ask for ahead. A
    // PostgreSQL sequence doesn't take back a number it gave out, so an id fetched and not used
    // leaves a gap.
    if (db.dialect() == Dialect::Postgres)
        db.query(NextRoundIdSql).aheadOnce();
}

int64_t insertRound(Db& db, const Round& r)
{
    // On PostgreSQL the id comes first (perhaps sent ahead, see roundIdAhead), and the row goes
    // out with the next round trip.
    const bool postgres = db.dialect() == Dialect::Postgres;
    int64_t id = 0;
    if (postgres) {
        Stmt next = db.query(NextRoundIdSql);
        if (!next.step())
            throw DbError("no id for a new round");
        id = next.integer(0);
    }
    // The two statements differ only in how the id travels: PostgreSQL gets it as the 36th value,
    // SQLite hands it back through RETURNING. stake and gambles are in neither, so a new row
    // starts both at their default of 0, whatever r holds.
    Stmt s =
        postgres
            ? db.query("INSERT INTO rounds(state, step, cards, bet1, bet2, bet3, bet4, fh_rank, finished_at, "
                       "hand_row, spare, murni, hit_row, fh_bonus, prize, max_bonus, win, payout, "
                       "credit_after, answer, gamble_row, gamble_hidden, gamble_request, gamble_answer, "
                       "final_win, account_id, table_no, room, credit_before, started_at, chain_id, "
                       "chain_index, seed, jp_start, rtp, id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            : db.query("INSERT INTO rounds(state, step, cards, bet1, bet2, bet3, bet4, fh_rank, finished_at, "
                       "hand_row, spare, murni, hit_row, fh_bonus, prize, max_bonus, win, payout, "
                       "credit_after, answer, gamble_row, gamble_hidden, gamble_request, gamble_answer, "
                       "final_win, account_id, table_no, room, credit_before, started_at, chain_id, "
                       "chain_index, seed, jp_start, rtp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id");
    bindMutable(s, r);
    s.bind(26, r.accountId)
        .bind(27, r.tableNo)
        .bind(28, r.room)
        .bind(29, r.creditBefore)
        .bind(30, r.startedAt);
    // A round without a chain stores NULL and not 0, because seededRound picks out seeded rounds
    // by chain_id IS NOT NULL.
    if (r.chainId) {
        s.bind(31, r.chainId).bind(32, r.chainIndex).bind(33, r.seed);
    } else {
        s.bindNull(31).bindNull(32).bindNull(33);
    }
    s.bind(34, figuresText(r.figuresAtStart)).bind(35, r.rtpPercent);
    if (!postgres)
        return s.insertedId();
    // The id is already known, so the caller can use it before the row has been sent.
    s.bind(36, id).runLater();
    return id;
}

void updateRound(Db& db, const Round& r)
{
    // Player, table, credit before and the seed columns are left out, so changes to them in r are
    // not saved. An id that matches no row changes nothing and isn't reported here.
    Stmt s =
        db.query("UPDATE rounds SET state = ?, step = ?, cards = ?, bet1 = ?, bet2 = ?, bet3 = ?, bet4 = ?, "
                 "fh_rank = ?, finished_at = ?, hand_row = ?, spare = ?, murni = ?, hit_row = ?, "
                 "fh_bonus = ?, prize = ?, max_bonus = ?, win = ?, payout = ?, credit_after = ?, answer = ?, "
                 "gamble_row = ?, gamble_hidden = ?, gamble_request = ?, gamble_answer = ?, final_win = ?, "
                 "gambles = ? WHERE id = ?");
    bindMutable(s, r);
    s.bind(26, r.gambles).bind(27, r.id).runLater();
}

std::optional<Round> seededRound(Db& db, int64_t id)
{
    static const std::string sql =
        std::string("SELECT ") + Columns +
        " FROM rounds WHERE id = ? AND finished_at IS NOT NULL AND chain_id IS NOT NULL";
    // An unknown id, a round without a result and one without a seed all give nothing, and the
    // caller can't tell which it was.
    Stmt s = db.query(sql.c_str());
    s.bind(1, id);
    if (!s.step())
        return std::nullopt;
    return roundFrom(s);
}

std::vector<Round> seededRoundsOfChain(Db& db, int64_t chainId, int limit)
{
    static const std::string sql = std::string("SELECT ") + Columns +
                                   " FROM rounds WHERE chain_id = ? AND finished_at IS NOT NULL "
                                   "ORDER BY chain_index DESC LIMIT ?";
    // The order is by place in the chain, not by id; rounds_by_seed covers both the filter and
    // this order.
    Stmt s = db.query(sql.c_str());
    s.bind(1, chainId).bind(2, limit);
    std::vector<Round> out;
    while (s.step())
        out.push_back(roundFrom(s));
    return out;
}

std::vector<Round> history(Db& db, int64_t accountId, int limit)
{
    Stmt s = db.query(historySql().c_str());
    s.bind(1, accountId).bind(2, limit);
    std::vector<Round> out;
    while (s.step())
        out.push_back(roundFrom(s));
    return out;
}

} // namespace store
