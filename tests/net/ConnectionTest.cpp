/*
 * Drives the connection form against a fake server: repeated sends, frames cut out of the byte
 * stream, a lost connection, the heartbeat with its idle limit, and the poll that serves the login
 * form. The harness records message boxes and the quit, so the tests read what the user would have
 * been shown. Socket events come through the event loop, so those tests wait or pump before they
 * check, while handlers called directly, such as Timer_HB_Timer, have done their work on return.
 */
#include "net/Connection.h"
#include "net/ConnectionOwner.h"
#include "net/SendCommand.h"
#include "proto/Frame.h"

#include "support/ClientHarness.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A failed assertion in SetUp keeps the test body from running, so each test here starts with a
// live connection.
class Connected : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(h.connect()); }
    ClientHarness h;
};

// A login form stand-in that records what the poll does with it.
struct FakeLogin : ConnectionOwner
{
    // Must be set before the poll can run, as sendRequest dereferences it.
    AppContext* ctx = nullptr;
    std::vector<std::string> statuses;
    // sendRequest does not touch this flag; it changes only through setRequestSent.
    bool sent = false;
    int requests = 0;
    int failures = 0;
    void setStatusText(const std::string& t) override { statuses.push_back(t); }
    bool requestSent() const override { return sent; }
    void setRequestSent(bool s) override { sent = s; }
    void sendRequest() override
    {
        ++requests;
        Global::SendCommand(*ctx, "i:budi;x;36;id;kelvira");
    }
    void connectFailed() override { ++failures; }
};

} // namespace

TEST_F(Connected, DuplicateGuardHoldsBackOnlyRepeatsOfGuardedWords)
{
    Global::SendCommand(h.ctx, "f:budi;3;d");
    Global::SendCommand(h.ctx, "f:budi;3;d"); // held back
    Global::SendCommand(h.ctx, "y:");
    Global::SendCommand(h.ctx, "y:");         // never held back
    Global::SendCommand(h.ctx, "f:budi;3;d"); // not equal to the last text any more
    Global::SendCommand(h.ctx, "F:budi;3;d"); // upper case is not guarded
    Global::SendCommand(h.ctx, "F:budi;3;d");
    // Seven sends leave six texts, with only the second missing. Equal neighbours alone are not
    // enough to hold a text back: both "y:" and both "F:" texts arrive.
    const auto got = h.server.drain(300);
    EXPECT_EQ(got,
              (std::vector<std::string>{"f:budi;3;d", "y:", "y:", "f:budi;3;d", "F:budi;3;d", "F:budi;3;d"}));
}

TEST_F(Connected, IncomingFramesAreDispatchedInOrder)
{
    // Two notices in one write, then one split over three writes.
    const std::string a = frame::Encode("u:satu;", 0);
    const std::string b = frame::Encode("u:dua;", 78);
    const std::string c = frame::Encode("u:tiga;", 33);
    // Both frames may come in a single read, so the reader has to go on after the first one
    // instead of waiting for more data.
    h.server.sendRaw(QByteArray::fromStdString(a + b));
    ASSERT_TRUE(ClientHarness::waitFor([&] { return h.boxes.size() == 2; }));
    // The pieces hold one byte, two bytes and the rest. Pumping in between lets each arrive on its
    // own, and after three bytes there must still be no third box.
    h.server.sendRaw(QByteArray::fromStdString(c.substr(0, 1)));
    ClientHarness::pump(50);
    h.server.sendRaw(QByteArray::fromStdString(c.substr(1, 2)));
    ClientHarness::pump(50);
    EXPECT_EQ(h.boxes.size(), 2u);
    h.server.sendRaw(QByteArray::fromStdString(c.substr(3)));
    ASSERT_TRUE(ClientHarness::waitFor([&] { return h.boxes.size() == 3; }));
    EXPECT_EQ(h.boxes[0].text, "satu");
    EXPECT_EQ(h.boxes[1].text, "dua");
    EXPECT_EQ(h.boxes[2].text, "tiga");
}

// The reader takes frames straight out of each read: a read may be reused as soon as
// receive returns, with frames cut anywhere across reads.
TEST_F(Connected, EachReadIsFreeOnceReceiveReturns)
{
    const std::string stream = frame::Encode("u:satu;", 4) + frame::Encode("u:dua;", 0) +
                               frame::Encode("u:tiga" + std::string(300, 'x') + ";", 78);
    size_t expected = 0;
    // The last frame carries more than 300 characters, so even reads of 200 bytes cut it.
    for (const size_t readSize : {size_t{1}, size_t{2}, size_t{4}, size_t{9}, size_t{200}}) {
        std::string read;
        for (size_t pos = 0; pos < stream.size(); pos += readSize) {
            read = stream.substr(pos, readSize);
            h.ctx.temp().receive(read.data(), read.size());
            // Overwrites the bytes just handed over. A reader that kept a pointer into them,
            // instead of copying an unfinished frame, would show "~" in the next text.
            read.assign(read.size(), '~');
        }
        expected += 3;
        // No waiting here: receive dispatches complete frames before it returns. The total grows
        // by three per read size, from 3 to 15.
        ASSERT_EQ(h.boxes.size(), expected) << "reads of " << readSize;
        EXPECT_EQ(h.boxes[expected - 3].text, "satu");
        EXPECT_EQ(h.boxes[expected - 2].text, "dua");
        EXPECT_EQ(h.boxes[expected - 1].text.substr(0, 4), "tiga") << "reads of " << readSize;
    }
}

TEST_F(Connected, OneLossNoticeWhoeverNoticesFirst)
{
    h.server.disconnectClient();
    // The close event is the first to notice; the two calls after it must find the loss already
    // reported and add neither a box nor a quit.
    ASSERT_TRUE(ClientHarness::waitFor([&] { return h.ctx.programEnded(); }));
    Global::SendCommand(h.ctx, "y:"); // a send on the dead socket afterwards
    h.ctx.temp().Winsock1_Close();    // and a late close event
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Koneksi terputus");
    EXPECT_EQ(h.boxes[0].title, "Error");
    EXPECT_EQ(h.boxes[0].style, 16);
    EXPECT_EQ(h.quitCount, 1);
}

TEST_F(Connected, SendOnADeadSocketIsTheFirstToNotice)
{
    // Closing our own end raises no event from the peer, so the next send has to discover the
    // loss.
    h.ctx.temp().Winsock1.close();
    Global::SendCommand(h.ctx, "a:500");
    Global::SendCommand(h.ctx, "a:500");
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Koneksi terputus");
    EXPECT_TRUE(h.ctx.programEnded());
}

TEST_F(Connected, BrokenStreamIsTreatedAsALostConnection)
{
    // The frame behind the bad bytes is valid, yet it must not be delivered: the only box is the
    // loss notice, not "never".
    h.server.sendRaw("02x" + QByteArray::fromStdString(frame::Encode("u:never;", 3)));
    ASSERT_TRUE(ClientHarness::waitFor([&] { return h.ctx.programEnded(); }));
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Koneksi terputus");
}

TEST_F(Connected, HeartbeatSendsOnlyWithoutTheLoginWindowButAlwaysCounts)
{
    QWidget login;
    h.ctx.loginWindow = &login;
    // What counts is whether the window is visible, not whether it is set: after hide() the
    // pointer is still there and the heartbeat goes out.
    login.show();
    frmTemp& t = h.ctx.temp();
    t.Timer_HB_Timer();
    EXPECT_EQ(t.idle, 1);
    login.hide();
    t.Timer_HB_Timer();
    EXPECT_EQ(t.idle, 2);
    EXPECT_EQ(h.server.drain(200), std::vector<std::string>{"y:"});
}

TEST_F(Connected, InactivityLimitLeavesUnlessAWinIsPending)
{
    frmTemp& t = h.ctx.temp();
    h.ctx.g.UserName = "budi";
    t.Timer_HB.start();
    // One tick short of the limit, so the next tick reaches it. The pending win only puts the exit
    // off: once it is cleared, the following tick ends the program.
    t.idle = frmTemp::IdleLimit - 1;
    h.ctx.g.WinPending = true;
    t.Timer_HB_Timer();
    EXPECT_FALSE(h.ctx.programEnded());
    h.ctx.g.WinPending = false;
    t.Timer_HB_Timer();
    EXPECT_TRUE(h.ctx.programEnded());
    EXPECT_FALSE(t.Timer_HB.isActive());
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Gantung coin lewat batas waktu yang ditentukan");
    EXPECT_EQ(h.boxes[0].title, "Gantung Coin");
    EXPECT_EQ(h.boxes[0].style, 64);
    // Both ticks still send their heartbeat, and the leaving message with the user name follows
    // before the connection goes.
    EXPECT_EQ(h.server.drain(200), (std::vector<std::string>{"y:", "y:", "kk:budi"}));
}

TEST(ConnectionPoll, SendsTheLoginRequestOnceWhenConnected)
{
    ClientHarness h;
    FakeLogin login;
    login.ctx = &h.ctx;
    // Set before connecting, because the poll reports its status and sends the request through
    // this owner.
    h.ctx.loginOwner = &login;
    ASSERT_TRUE(h.connect());
    ASSERT_TRUE(h.server.expect("i:budi;x;36;id;kelvira"));
    // Further ticks on a connection that is already up must not repeat the request.
    for (int i = 0; i < 5; ++i)
        h.ctx.temp().Timer1_Timer();
    EXPECT_EQ(login.requests, 1);
    EXPECT_EQ(login.statuses.back(), " Terhubung ke server...");
}

TEST(ConnectionPoll, FailedConnectShowsOneErrorAndGivesInputBack)
{
    ClientHarness h;
    FakeLogin login;
    login.ctx = &h.ctx;
    h.ctx.loginOwner = &login;
    // A port that nobody listens on.
    quint16 deadPort;
    {
        // Port 0 lets the system pick a free port. The listener closes at the end of the block, so
        // a connect to that port is refused.
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        deadPort = s.serverPort();
    }
    h.ctx.g.ServerPort = deadPort;
    h.ctx.temp().connectToServer();
    ASSERT_TRUE(ClientHarness::waitFor([&] { return login.failures > 0; }));
    ClientHarness::pump(400); // more poll ticks: no second box for the same attempt
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Tidak dapat terkoneksi, silakan periksa koneksi internet Anda");
    EXPECT_EQ(h.boxes[0].title, "Error");
    EXPECT_EQ(login.statuses.back(), "Tidak dapat terkoneksi, silakan periksa koneksi internet Anda");
    EXPECT_EQ(login.failures, 1);
    // The flag must be down after a failure, or a later attempt would look as if its request had
    // already gone out.
    EXPECT_FALSE(login.sent);
    EXPECT_FALSE(h.ctx.programEnded());
}

TEST(ConnectionLifetime, ContextCanEndWhileTheSocketIsConnected)
{
    FakeServer server;
    auto ctx = std::make_unique<AppContext>();
    ctx->g.ServerHost = "127.0.0.1";
    ctx->g.ServerPort = server.port();
    int boxes = 0;
    ctx->boxPresenter = [&](const BoxRequest&) { return ++boxes; };
    ctx->temp().connectToServer();
    ASSERT_TRUE(server.waitForClient());
    // The server may see the client before the client's own state says Connected, and this test
    // needs the latter.
    ASSERT_TRUE(ClientHarness::waitFor(
        [&] { return ctx->temp().Winsock1.state() == platform::SocketControl::State::Connected; }));
    ctx.reset(); // no close event, notice or timer touched while the connection form goes away
    EXPECT_EQ(boxes, 0);
}
