/*
 * Makes hash chains for tables, hands out their seeds in order and finds any seed of a chain by
 * its index. The store keeps only the top seed, the anchor and the next index; the seeds between
 * are hashed again from the top when needed and held in a cache shared by the whole process.
 * takeSeed reads the current chain, finds the seed, then moves the index on.
 */
#include "game/SeedChains.h"

#include "store/SeedChains.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace game {

namespace {

int64_t makeChain(store::Db& db, int64_t tableNo, int64_t now)
{
    const Seed top = randomSeed();
    const std::vector<Seed> chain = chainFrom(top, ChainLength);
    store::SeedChain c;
    c.tableNo = tableNo;
    c.topSeed = hexOf(top);
    c.anchor = hexOf(chain.front());
    c.length = ChainLength;
    c.madeAt = now;
    return store::insertChain(db, c);
}

// Chains worked out, by id; the oldest go first past a few hundred (about 32 KB each).
class ChainCache
{
  public:
    std::shared_ptr<const std::vector<Seed>> get(const store::SeedChain& c)
    {
        {
            // The lock is released while the chain is hashed, so other chains can be read
            // meanwhile. Two threads may work out the same chain; both get equal seeds and emplace
            // keeps the first.
            std::lock_guard<std::mutex> lock(mutex_);
            if (const auto it = chains_.find(c.id); it != chains_.end())
                return it->second;
        }
        const std::optional<Seed> top = seedFromHex(c.topSeed);
        if (!top || c.length < 1 || c.length > 1000000)
            return nullptr;
        auto seeds = std::make_shared<const std::vector<Seed>>(chainFrom(*top, c.length));
        std::lock_guard<std::mutex> lock(mutex_);
        // The map is ordered by id, so the lowest id goes first. A caller still holding that chain
        // keeps it alive through its shared pointer.
        if (chains_.size() >= Kept)
            chains_.erase(chains_.begin());
        chains_.emplace(c.id, seeds);
        return seeds;
    }

  private:
    static constexpr size_t Kept = 256;
    std::mutex mutex_;
    std::map<int64_t, std::shared_ptr<const std::vector<Seed>>> chains_;
};

ChainCache& cache()
{
    static ChainCache c;
    return c;
}

} // namespace

std::optional<Seed> seedOf(const store::SeedChain& chain, int index)
{
    // Both ends are valid, as a chain of length n holds n + 1 elements.
    if (index < 0 || index > chain.length)
        return std::nullopt;
    const auto seeds = cache().get(chain);
    if (!seeds)
        return std::nullopt;
    return (*seeds)[static_cast<size_t>(index)];
}

TakenSeed takeSeed(store::Db& db, int64_t tableNo, int64_t now)
{
    std::optional<store::SeedChain> chain = store::currentChain(db, tableNo);
    if (!chain) {
        makeChain(db, tableNo, now);
        // Read again because makeChain returns only an id, while the index and top seed are needed
        // below.
        chain = store::currentChain(db, tableNo);
    }
    if (!chain)
        throw std::runtime_error("no seed chain for table " + std::to_string(tableNo));
    TakenSeed t;
    t.chainId = chain->id;
    t.index = chain->nextIndex;
    const std::optional<Seed> seed = seedOf(*chain, t.index);
    if (!seed)
        throw std::runtime_error("seed chain " + std::to_string(chain->id) + " cannot be read");
    t.seed = *seed;
    // Moved on only once the seed has been found, so a chain that cannot be read throws before its
    // index changes.
    store::setNextIndex(db, chain->id, t.index + 1);
    // Done at the first seed, when a chain of 1000 still has 999 left, so the next anchor is
    // stored well before it is needed.
    if (t.index == 1 && store::unusedChains(db, tableNo) < 2)
        makeChain(db, tableNo, now);
    return t;
}

void makeMissingChains(store::Db& db, int64_t now)
{
    for (int64_t table : store::tablesWithoutChain(db))
        makeChain(db, table, now);
}

} // namespace game
