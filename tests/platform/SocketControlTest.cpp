// The client socket against a loopback server: a host name is looked up and its addresses tried
// in turn; data that came before the peer closed is announced first and stays readable; our
// own close sends what is pending, reports nothing and ends in order with data unread; a flood
// is read a slice at a time; a refused connect is an error that stays until the next close; a
// socket may go away in any state.
#include "platform/SocketControl.h"
#include "support/Wait.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/socket.h>

using platform::SocketControl;

namespace {

class Socket : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0)); }

    // Connects the socket to the server under the given name; the server's end of it.
    QTcpSocket* connectAs(const QString& host)
    {
        socket.connectTo(host, server.serverPort());
        if (!support::waitFor(
                [&] {
                    return socket.state() == SocketControl::State::Connected &&
                           server.hasPendingConnections();
                },
                5000))
            return nullptr;
        return server.nextPendingConnection();
    }

    static QByteArray readAtLeast(QTcpSocket* peer, int size)
    {
        QByteArray got;
        support::waitFor(
            [&] {
                got += peer->readAll();
                return got.size() >= size;
            },
            5000);
        return got;
    }

    QTcpServer server; // IPv4 loopback only: a name that also means ::1 must fall back to it
    SocketControl socket;
};

} // namespace

TEST_F(Socket, ConnectsByNameOrNumberAndCarriesBytesBothWays)
{
    for (const char* host : {"localhost", "127.0.0.1"}) {
        SCOPED_TRACE(host);
        QSignalSpy errors(&socket, &SocketControl::errorOccurred);
        QTcpSocket* peer = connectAs(QString::fromLatin1(host));
        ASSERT_NE(peer, nullptr);
        socket.send("one ");
        socket.send("two");
        EXPECT_EQ(readAtLeast(peer, 7), QByteArray("one two"));
        peer->write("back");
        ASSERT_TRUE(support::waitFor([&] { return socket.readAll() == "back"; }, 5000));
        EXPECT_EQ(errors.count(), 0);
        socket.close();
        EXPECT_EQ(socket.state(), SocketControl::State::Closed);
    }
}

TEST_F(Socket, DataBeforeThePeerClosesIsAnnouncedFirstAndStaysReadable)
{
    QTcpSocket* peer = connectAs(QStringLiteral("127.0.0.1"));
    ASSERT_NE(peer, nullptr);
    std::vector<std::string> events;
    QObject::connect(&socket, &SocketControl::dataArrival, [&] { events.push_back("data"); });
    QObject::connect(&socket, &SocketControl::closedByPeer, [&] { events.push_back("closed"); });
    QObject::connect(&socket, &SocketControl::errorOccurred, [&] { events.push_back("error"); });
    peer->write("last words");
    peer->disconnectFromHost();
    ASSERT_TRUE(support::waitFor([&] { return !events.empty() && events.back() == "closed"; }, 5000));
    EXPECT_EQ(events.front(), "data");
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(std::count(events.begin(), events.end(), "error"), 0);
    EXPECT_EQ(socket.readAll(), QByteArray("last words"));
    EXPECT_EQ(socket.state(), SocketControl::State::Closed);
    socket.send("into nothing"); // ignored
}

// A peer that sends without pause is read a slice per round of the event loop, so the windows
// keep drawing; every byte still arrives, in order, before the close.
TEST_F(Socket, AFloodIsReadInSlicesAndArrivesWhole)
{
    QTcpSocket* peer = connectAs(QStringLiteral("127.0.0.1"));
    ASSERT_NE(peer, nullptr);
    QByteArray sent(3 << 20, '\0');
    for (qsizetype i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<char>(i * 7 + i / 4096);
    QByteArray got;
    int arrivals = 0;
    bool closed = false;
    QObject::connect(&socket, &SocketControl::dataArrival, [&] {
        ++arrivals;
        got += socket.readAll();
    });
    QObject::connect(&socket, &SocketControl::closedByPeer, [&] { closed = true; });
    peer->write(sent);
    peer->disconnectFromHost();
    ASSERT_TRUE(support::waitFor([&] { return closed; }, 10000));
    got += socket.readAll();
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent);
    EXPECT_GE(arrivals, 3); // at most 1 MiB a round
}

TEST_F(Socket, OwnCloseSendsWhatIsPendingAndReportsNothing)
{
    QTcpSocket* peer = connectAs(QStringLiteral("127.0.0.1"));
    ASSERT_NE(peer, nullptr);
    QSignalSpy closed(&socket, &SocketControl::closedByPeer);
    QSignalSpy errors(&socket, &SocketControl::errorOccurred);
    const quint64 before = socket.session();
    socket.send("bye");
    socket.close(); // before the event loop had a chance to send it
    EXPECT_GT(socket.session(), before);
    EXPECT_EQ(readAtLeast(peer, 3), QByteArray("bye"));
    EXPECT_TRUE(support::waitFor([&] { return peer->state() == QAbstractSocket::UnconnectedState; }, 5000));
    support::waitFor([] { return false; }, 50);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(errors.count(), 0);
}

// Data the program never read (an answer still on its way when the player quits) must not turn
// our close into a reset: the peer reads what we sent last and then an orderly end.
TEST_F(Socket, OwnCloseWithUnreadDataEndsInOrder)
{
    QTcpSocket* peer = connectAs(QStringLiteral("127.0.0.1"));
    ASSERT_NE(peer, nullptr);
    // Straight through the descriptors, without the event loop, so that nothing is read.
    const int fd = static_cast<int>(peer->socketDescriptor());
    ASSERT_EQ(::send(fd, "unread", 6, MSG_NOSIGNAL), 6);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    socket.send("bye");
    socket.close();
    std::string got;
    ssize_t last = -1;
    int lastError = 0;
    for (int rounds = 0; rounds < 500; ++rounds) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 10);
        char buf[64];
        last = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (last > 0) {
            got.append(buf, static_cast<size_t>(last));
            continue;
        }
        if (last == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            lastError = last < 0 ? errno : 0;
            break;
        }
    }
    EXPECT_EQ(got, "bye");
    EXPECT_EQ(last, 0) << "the connection ended with " << std::strerror(lastError);
}

TEST_F(Socket, RefusedConnectIsAnErrorUntilTheNextClose)
{
    const quint16 port = server.serverPort();
    server.close(); // nobody listens there now
    QSignalSpy closed(&socket, &SocketControl::closedByPeer);
    QSignalSpy errors(&socket, &SocketControl::errorOccurred);
    socket.connectTo(QStringLiteral("localhost"), port);
    EXPECT_NE(socket.state(), SocketControl::State::Connected);
    ASSERT_TRUE(support::waitFor([&] { return socket.state() == SocketControl::State::Error; }, 5000));
    EXPECT_EQ(errors.count(), 1); // one error for all the name's addresses
    EXPECT_EQ(closed.count(), 0);
    support::waitFor([] { return false; }, 50);
    EXPECT_EQ(socket.state(), SocketControl::State::Error);
    socket.close();
    EXPECT_EQ(socket.state(), SocketControl::State::Closed);
}

TEST_F(Socket, GoesAwayInAnyStateWithoutEvents)
{
    int events = 0;
    const auto count = [&](SocketControl& s) {
        QObject::connect(&s, &SocketControl::closedByPeer, [&] { ++events; });
        QObject::connect(&s, &SocketControl::errorOccurred, [&] { ++events; });
    };
    {
        SocketControl looking; // still looking the name up
        count(looking);
        looking.connectTo(QStringLiteral("localhost"), server.serverPort());
    }
    {
        SocketControl connected;
        count(connected);
        connected.connectTo(QStringLiteral("127.0.0.1"), server.serverPort());
        ASSERT_TRUE(
            support::waitFor([&] { return connected.state() == SocketControl::State::Connected; }, 5000));
    }
    support::waitFor([] { return false; }, 100);
    EXPECT_EQ(events, 0);
}
