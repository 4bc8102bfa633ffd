/*
 * Sets up a repeatable context: a fixed random seed, and hooks that record boxes and quits.
 */
#include "support/ContextHarness.h"

#include "proto/VeskEncrypt.h"
#include "support/Wait.h"

ContextHarness::ContextHarness()
{
    m_VeskEncrypt::InitTables();
    ctx.seedRandom(42);
    ctx.boxPresenter = [this](const BoxRequest& r) {
        boxes.push_back(r);
        // With boxAnswers {6, 7}, three boxes get 6, 7 and then 1.
        if (boxAnswers.empty())
            return 1;
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    };
    ctx.quitHook = [this] { ++quitCount; };
}

bool ContextHarness::waitFor(const std::function<bool()>& condition, int ms)
{
    return support::waitFor(condition, ms);
}

void ContextHarness::pump(int ms)
{
    waitFor([] { return false; }, ms);
}
