#include "game/SeedChains.h"

#include "store/SeedChains.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace game {

namespace {

// A chain as kept in memory: every Step-th seed from the anchor up, and the top seed (about a
// kilobyte for a thousand seeds, where the whole chain takes 32). A seed is then at most Step - 1
// hashes below the next one kept.
class KeptChain
{
  public:
    static constexpr int Step = 32;

    KeptChain(std::string top, const std::vector<Seed>& chain)
        : topSeed(std::move(top)), length_(static_cast<int>(chain.size()) - 1)
    {
        for (int i = 0; i < length_; i += Step)
            kept_.push_back(chain[static_cast<size_t>(i)]);
        kept_.push_back(chain.back());
    }

    Seed seed(int index) const
    {
        const int above = std::min((index + Step - 1) / Step * Step, length_);
        Seed s = above == length_ ? kept_.back() : kept_[static_cast<size_t>(above / Step)];
        for (int i = above; i > index; --i)
            s = hashOf(s);
        return s;
    }

    const std::string topSeed; // as stored: the chain it is, whatever database the id is of

  private:
    int length_;
    std::vector<Seed> kept_;
};

// Chains worked out, by id; the oldest go first past a few thousand (every table's current and
// next chain).
class ChainCache
{
  public:
    std::shared_ptr<const KeptChain> get(const store::SeedChain& c)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (const auto it = chains_.find(c.id); it != chains_.end() && it->second->topSeed == c.topSeed)
                return it->second;
        }
        const std::optional<Seed> top = seedFromHex(c.topSeed);
        if (!top || c.length < 1 || c.length > 1000000)
            return nullptr;
        return put(c.id, c.topSeed, chainFrom(*top, c.length));
    }

    std::shared_ptr<const KeptChain> put(int64_t id, std::string topSeed, const std::vector<Seed>& chain)
    {
        auto kept = std::make_shared<const KeptChain>(std::move(topSeed), chain);
        std::lock_guard<std::mutex> lock(mutex_);
        if (chains_.size() >= Kept)
            chains_.erase(chains_.begin());
        chains_.insert_or_assign(id, kept);
        return kept;
    }

  private:
    static constexpr size_t Kept = 4096;
    std::mutex mutex_;
    std::map<int64_t, std::shared_ptr<const KeptChain>> chains_;
};

ChainCache& cache()
{
    static ChainCache c;
    return c;
}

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
    const int64_t id = store::insertChain(db, c);
    // Kept for its rounds (the cache knows a chain by its id and top seed).
    cache().put(id, c.topSeed, chain);
    return id;
}

} // namespace

std::optional<Seed> seedOf(const store::SeedChain& chain, int index)
{
    if (index < 0 || index > chain.length)
        return std::nullopt;
    const auto kept = cache().get(chain);
    if (!kept)
        return std::nullopt;
    return kept->seed(index);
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
