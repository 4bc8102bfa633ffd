#include "support/ClientHarness.h"

#include "net/Connection.h"
#include "net/VeskEncrypt.h"
#include "support/Wait.h"


ClientHarness::ClientHarness()
{
    m_VeskEncrypt::InitTables();
    ctx.g.ServerHost = "127.0.0.1";
    ctx.g.ServerPort = server.port();
    ctx.seedRandom(42);
    ctx.boxPresenter = [this](const BoxRequest& r) {
        boxes.push_back(r);
        if (boxAnswers.empty())
            return 1;
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    };
    ctx.quitHook = [this] { ++quitCount; };
}

bool ClientHarness::connect()
{
    ctx.temp().connectToServer();
    return server.waitForClient() && waitFor([this] {
               return ctx.temp().Winsock1.state() == platform::SocketControl::State::Connected;
           });
}

bool ClientHarness::waitFor(const std::function<bool()>& condition, int ms)
{
    return support::waitFor(condition, ms);
}

void ClientHarness::pump(int ms)
{
    waitFor([] { return false; }, ms);
}
