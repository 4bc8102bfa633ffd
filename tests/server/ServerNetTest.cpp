// The server's sockets with real frames: bad streams close only their own connection,
// frames may arrive in any pieces, a second login replaces the first, a stop keeps seats, and
// every session's end is logged with its reason.
#include "GameFixture.h"

#include "app/Control.h"
#include "app/HashPool.h"
#include "app/NetServer.h"
#include "bot/SyncClient.h"
#include "proto/Frame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>

namespace servertest {
namespace {

class NetTest : public GameTest
{
  protected:
    NetTest()
    {
        game_ = std::make_unique<game::Game>(
            *db_, net_, dealer_, [this] { return now_; }, settings_);
        game_->setPasswordCheck(&hashing_);
        net_.setGame(game_.get());
        EXPECT_TRUE(net_.listen(QHostAddress::LocalHost, 0));
    }
    std::unique_ptr<bot::SyncClient> client(const std::string& name)
    {
        auto c = std::make_unique<bot::SyncClient>();
        EXPECT_TRUE(c->connectTo("127.0.0.1", net_.port()));
        if (!name.empty()) {
            EXPECT_EQ(c->login(name, "rahasia1").value_or("").substr(0, 4), "i:2;");
        }
        return c;
    }
    ~NetTest() override { net_.setGame(nullptr); }
    app::HashPool hashing_{2};
    app::NetServer net_;
};

TEST_F(NetTest, ABadStreamClosesOnlyItsOwnConnection)
{
    addPlayer("ani", 1000);
    addPlayer("budi", 1000);
    auto ani = client("ani");
    const QByteArray badStreams[] = {
        QByteArray("00\x01garbage"),                // a length below the header's own
        QByteArray("05/y:"),                        // a key digit below "0"
        QByteArray("0\x7f\x7fxyz"),                 // length digits out of range: 0
        QByteArray(1, '\0') + QByteArray(10, '\0'), // zeros
    };
    for (const QByteArray& bad : badStreams) {
        SCOPED_TRACE(bad.toHex().toStdString());
        auto budi = client("budi");
        budi->sendRaw(bad);
        EXPECT_TRUE(budi->waitClosed());
        EXPECT_EQ(ani->ask("y:", "y").value_or(""), "y:");
    }
}

TEST_F(NetTest, FramesMayArriveInAnyPieces)
{
    addPlayer("ani", 1000);
    auto ani = client("ani");
    const std::string frames =
        frame::Encode("y:", 5) + frame::Encode("b:481;ani", 77) + frame::Encode("v:", 1);
    for (char c : frames) {
        ani->sendRaw(QByteArray(1, c));
        ani->silent("", 2);
    }
    EXPECT_EQ(ani->waitFor("y").value_or(""), "y:");
    EXPECT_EQ(ani->waitFor("b").value_or(""), "b:1");
    EXPECT_EQ(ani->waitFor("h").value_or(""), "h:100;900");
}

// Requests of many connections in one turn, more than one transaction takes: every one is
// answered, each connection's in the order asked.
TEST_F(NetTest, ATurnOfManyRequestsIsAnsweredInFullAndInOrder)
{
    const std::vector<std::string> names{"ani", "budi", "citra", "dewi", "eka", "fajar"};
    std::vector<std::unique_ptr<bot::SyncClient>> clients;
    for (const std::string& name : names) {
        addPlayer(name, 1000);
        clients.push_back(client(name));
    }
    // A seat, heartbeats, the credit: 16 requests each, 96 before the server reads any.
    for (size_t i = 0; i < clients.size(); ++i) {
        std::string frames = frame::Encode("b:" + std::to_string(481 + i) + ";" + names[i], 3);
        for (int k = 0; k < 14; ++k)
            frames += frame::Encode("y:", 1 + k);
        frames += frame::Encode("v:", 20);
        clients[i]->sendRaw(QByteArray::fromStdString(frames));
    }
    std::deque<std::string> before{"b:1"};
    before.insert(before.end(), 14, "y:");
    for (auto& c : clients) {
        EXPECT_EQ(c->waitFor("h").value_or(""), "h:100;900");
        // What the others' moves push to everyone aside.
        std::erase_if(c->inbox(), [](const std::string& t) { return !t.starts_with("b:") && t != "y:"; });
        EXPECT_EQ(c->inbox(), before);
    }
}

TEST_F(NetTest, ASecondLoginReplacesTheFirstConnection)
{
    addPlayer("ani", 1000);
    auto first = client("ani");
    EXPECT_EQ(first->ask("b:481;ani", "b").value_or(""), "b:1");
    first->ask("v:", "h");
    auto second = client("");
    EXPECT_EQ(second->login("ani", "rahasia1").value_or(""), "i:4;100;900;Halo;481;10;20000;5000;2000;500");
    const auto notice = first->waitFor("u");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->substr(notice->size() - 2), ";2");
    EXPECT_TRUE(first->waitClosed());
    EXPECT_EQ(second->ask("b:481;ani", "b").value_or(""), "b:1");
    EXPECT_EQ(credit("ani"), 100); // the old connection's end did not hang or free anything
}

TEST_F(NetTest, AStopKeepsSeatsAndOpenRounds)
{
    addPlayer("ani", 1000);
    auto ani = client("ani");
    ani->ask("b:481;ani", "b");
    ani->ask("v:", "h");
    ani->ask("n:3", "d");
    net_.shutdown();
    EXPECT_TRUE(ani->waitClosed());
    EXPECT_EQ(credit("ani"), 90);
    // The next server on the same database resumes the round.
    app::NetServer again;
    game::Game game(
        *db_, again, dealer_, [this] { return now_; }, settings_);
    again.setGame(&game);
    ASSERT_TRUE(again.listen(QHostAddress::LocalHost, 0));
    bot::SyncClient c;
    ASSERT_TRUE(c.connectTo("127.0.0.1", again.port()));
    EXPECT_EQ(c.login("ani", "rahasia1").value_or("").substr(0, 4), "j:48");
}

TEST_F(NetTest, AFloodOfLoginsInOneWriteCostsOneCheckAndEndsTheConnection)
{
    addPlayer("ani", 1000);
    addPlayer("budi", 1000);
    auto ani = client("ani");
    std::string flood;
    for (int i = 0; i < 1000; ++i)
        flood += frame::Encode("i:budi;salah" + std::to_string(i) + ";36;m;kelvira", 1 + i % 78);
    auto attacker = client("");
    attacker->sendRaw(QByteArray::fromStdString(flood));
    EXPECT_EQ(ani->ask("y:", "y").value_or(""), "y:"); // served while the flood is checked
    EXPECT_TRUE(attacker->waitClosed());
    EXPECT_EQ(attacker->inbox(), std::deque<std::string>{"i:0;0;0;Username atau password salah"});
    EXPECT_EQ(ani->ask("y:", "y").value_or(""), "y:");
}

TEST_F(NetTest, AnAddressPastItsFailuresIsTurnedAwayAsSoonAsItConnects)
{
    settings_.loginFailuresPerAddress = 1;
    game_ = std::make_unique<game::Game>(
        *db_, net_, dealer_, [this] { return now_; }, settings_);
    game_->setPasswordCheck(&hashing_);
    net_.setGame(game_.get());
    addPlayer("ani", 1000);
    auto first = client("");
    EXPECT_EQ(first->login("ani", "salah123").value_or(""), "i:0;0;0;Username atau password salah");
    EXPECT_TRUE(first->waitClosed());
    auto next = client(""); // says nothing: the refusal comes at once
    EXPECT_EQ(next->waitFor("i").value_or("").rfind("i:0;0;0;Terlalu banyak percobaan login dari alamat", 0),
              0u);
    EXPECT_TRUE(next->waitClosed());
    now_ += 600; // the failure no longer counts
    auto later = client("");
    EXPECT_EQ(later->login("ani", "rahasia1").value_or("").substr(0, 4), "i:2;");
}

// A connection that never logs in, from a given loopback address.
std::unique_ptr<QTcpSocket> guest(const char* from, quint16 port)
{
    auto s = std::make_unique<QTcpSocket>();
    s->bind(QHostAddress(QString(from)));
    s->connectToHost(QHostAddress::LocalHost, port);
    s->waitForConnected(5000);
    return s;
}

// Waits until the server has closed the socket; false when it is still open after ms.
bool closedByServer(QTcpSocket& s, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (s.state() == QAbstractSocket::ConnectedState && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        s.waitForReadyRead(20);
    }
    return s.state() != QAbstractSocket::ConnectedState;
}

TEST_F(NetTest, ConnectionsAreCappedInTotalAndPerAddress)
{
    net_.setLimits({.total = 4, .perAddress = 2, .busyGuestSeconds = 600});
    const struct
    {
        const char* from;
        bool kept;
    } rows[] = {
        {"127.0.0.1", true}, {"127.0.0.1", true}, {"127.0.0.1", false}, // a third from one address
        {"127.0.0.2", true}, {"127.0.0.3", true}, {"127.0.0.4", false}, // a fifth in all
    };
    std::vector<std::unique_ptr<QTcpSocket>> open;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.from);
        auto s = guest(r.from, net_.port());
        if (r.kept)
            open.push_back(std::move(s));
        else
            EXPECT_TRUE(closedByServer(*s));
    }
    for (auto& s : open)
        EXPECT_EQ(s->state(), QAbstractSocket::ConnectedState);
    open.pop_back(); // one ends: room for another once the server has seen it go
    closedByServer(*open.back(), 200);
    auto again = guest("127.0.0.4", net_.port());
    EXPECT_FALSE(closedByServer(*again, 300));
}

TEST_F(NetTest, NearTheCapConnectionsThatDoNotLogInGetLessTime)
{
    net_.setLimits({.total = 10, .perAddress = 10, .busyGuestSeconds = 10});
    addPlayer("ani", 1000);
    auto ani = client("ani");
    std::vector<std::unique_ptr<QTcpSocket>> guests;
    for (int i = 0; i < 7; ++i)
        guests.push_back(guest("127.0.0.1", net_.port()));
    EXPECT_FALSE(closedByServer(*guests.back(), 300)); // eight of ten: not near yet
    now_ += 11;
    auto late = guest("127.0.0.1", net_.port()); // the ninth
    for (auto& g : guests)
        EXPECT_TRUE(closedByServer(*g));
    EXPECT_FALSE(closedByServer(*late, 300)); // it has its ten seconds
    EXPECT_EQ(ani->ask("y:", "y").value_or(""), "y:");
}

TEST_F(NetTest, ConnectionsThatNeverLogInAreClosed)
{
    bot::SyncClient idle;
    ASSERT_TRUE(idle.connectTo("127.0.0.1", net_.port()));
    idle.silent("", 50); // let the server see the connection
    now_ += 121;
    game_->tick();
    EXPECT_TRUE(idle.waitClosed());
}

TEST_F(NetTest, ARegistrationOverASocketIsAnsweredAndTheConnectionClosed)
{
    auto c = client("");
    c->send("rb:BUDI;081234567890;1234567;BUDI;abc123;KELVIRA;;BCA;tikus");
    EXPECT_EQ(c->waitFor("rb").value_or("").substr(0, 5), "rb:9;");
    EXPECT_TRUE(c->waitClosed());
    EXPECT_EQ(client("")->login("budi", "abc123").value_or("").substr(0, 4), "i:2;");
}

TEST_F(NetTest, TheControlSocketPushesToOnlinePlayersAndRefusesBadRequests)
{
    addPlayer("ani", 1000);
    auto ani = client("ani");
    auto control = std::make_unique<app::ControlServer>(*game_);
    const QString path = dir_.filePath("control.ctl");
    ASSERT_TRUE(control->listen(path));
    const struct
    {
        QString line;
        const char* answer;
    } rows[] = {
        {"chat\tani\tSinta\thalo", "sent"}, {"lock\tani\t1", "sent"},
        {"balance\tbudi\tx", "offline"},    {"", "bad request"},
        {"lock\tani\t2", "bad request"},    {"chat\tani\thalo", "bad request"},
        {"hapus\tani", "bad request"},      {QString(5000, 'x'), "bad request"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(control->handle(r.line).toStdString(), r.answer) << r.line.left(40).toStdString();
    EXPECT_EQ(ani->waitFor("s").value_or(""), "s:Sinta>halo;");
    EXPECT_EQ(ani->waitFor("lc").value_or(""), "lc:0");
    // A second server on the same socket is refused while the first listens, and takes it
    // once the first is gone.
    app::ControlServer second(*game_);
    EXPECT_FALSE(second.listen(path));
    control.reset();
    EXPECT_TRUE(second.listen(path));
    EXPECT_TRUE(second.serving());
}

// The lines of kelvira.server.net while it lives.
class NetLog
{
  public:
    NetLog()
    {
        lines() = {};
        previous_ =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
                if (context.category && QByteArray(context.category) == "kelvira.server.net")
                    lines().push_back(text.toStdString());
            });
    }
    ~NetLog() { qInstallMessageHandler(previous_); }
    NetLog(const NetLog&) = delete;
    NetLog& operator=(const NetLog&) = delete;
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> all;
        return all;
    }
    // Waits (handling events) for a line that holds `part`.
    static bool waitFor(const std::string& part)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            for (const std::string& l : lines())
                if (l.find(part) != std::string::npos)
                    return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return false;
    }

  private:
    QtMessageHandler previous_ = nullptr;
};

TEST_F(NetTest, TheEndOfEverySessionIsLoggedWithItsReason)
{
    addPlayer("ani", 1000);
    const NetLog log;
    {
        auto peer = client("ani");
        peer->connection().close();
        EXPECT_TRUE(NetLog::waitFor("ended: peer closed"));
    }
    {
        auto bad = client("");
        bad->sendRaw("00\x01garbage");
        EXPECT_TRUE(bad->waitClosed());
        EXPECT_TRUE(NetLog::waitFor("ended: sent a malformed frame"));
    }
    {
        auto first = client("ani");
        auto second = client("ani");
        EXPECT_TRUE(first->waitClosed());
        EXPECT_TRUE(NetLog::waitFor("ended: closed by the game after its answer \"u\""));
    }
    {
        auto wrong = client("");
        EXPECT_EQ(wrong->login("ani", "salah-sekali").value_or("").substr(0, 2), "i:");
        EXPECT_TRUE(wrong->waitClosed());
        EXPECT_TRUE(NetLog::waitFor("ended: closed by the game after its answer \"i\""));
    }
    const auto last = client("ani");
    net_.shutdown();
    EXPECT_TRUE(NetLog::waitFor("sessions ended: process shutdown"));
    for (const std::string& line : NetLog::lines()) {
        EXPECT_EQ(line.find("rahasia1"), std::string::npos) << line;
        EXPECT_EQ(line.find("salah-sekali"), std::string::npos) << line;
    }
}

} // namespace
} // namespace servertest
