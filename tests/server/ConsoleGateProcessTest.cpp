// The operator console of the real program under the floods a stranger can send before logging
// in: held half-sent requests, a huge body, a huge header line. The game goes on answering and
// the server stays small.
#include "ServerProgram.h"

#include "bot/SyncClient.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace servertest {
namespace {

// A plain blocking socket to the console, closed with the object.
class Raw
{
  public:
    explicit Raw(quint16 port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
        const timeval wait{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    }
    ~Raw()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    bool connected() const { return fd_ >= 0; }
    // The first bytes the server answers (the head of an answer comes in one piece).
    QByteArray firstBytes()
    {
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        return n > 0 ? QByteArray(buffer, n) : QByteArray();
    }
    // False once the server no longer takes bytes.
    bool send(const QByteArray& bytes)
    {
        return ::send(fd_, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL) ==
               bytes.size();
    }
    // True when the server has closed (or reset) the connection; answers are read over.
    bool closedByServer()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                continue;
            return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }
    // What the server answers, up to its close or a second of silence.
    QByteArray answer()
    {
        QByteArray all;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0)
            all.append(buffer, n);
        return all;
    }

  private:
    int fd_ = -1;
};

qint64 residentKiB(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

class ConsoleGate : public ServerProgram
{
  protected:
    void startWithConsole(const QByteArray& settings)
    {
        ASSERT_EQ(admin({"user", "add", "ani", "rahasia1", "--balance", "1000"}), 0);
        configure(settings);
        consolePort_ = freePort();
        start({"--console", QString("127.0.0.1:%1").arg(consolePort_), "--metrics", "off"});
        // The console listens on its own thread: the first page tells it is up.
        for (int i = 0; i < 100; ++i) {
            Raw probe(consolePort_);
            if (probe.connected() && probe.send("GET /login HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") &&
                probe.firstBytes().startsWith("HTTP/1.1 200"))
                return;
            QThread::msleep(50);
        }
        FAIL() << "the console does not answer";
    }
    void expectGameLogin()
    {
        bot::SyncClient ani;
        ASSERT_TRUE(ani.connectTo("127.0.0.1", server_.port(), 2000));
        EXPECT_EQ(ani.login("ani", "rahasia1", "36").value_or("").substr(0, 4), "i:2;");
    }
    quint16 consolePort_ = 0;
};

TEST_F(ConsoleGate, HeldHalfRequestsTakeNoGameDescriptorAndEndInTime)
{
    // Descriptors for the game's connections and its reserve, no more; a console without caps
    // of its own would take them all.
    configure("max_connections=150\nmax_connections_per_address=1000\n");
    server_.limitDescriptors(256);
    startWithConsole("console_connections=64\nconsole_connections_per_address=1000\n"
                     "console_request_seconds=2\nconsole_idle_seconds=1\n");
    std::vector<std::unique_ptr<Raw>> held;
    for (int i = 0; i < 400; ++i) {
        held.push_back(std::make_unique<Raw>(consolePort_));
        held.back()->send("POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le");
    }
    QThread::msleep(300);
    int open = 0;
    for (auto& r : held)
        open += r->connected() && !r->closedByServer() ? 1 : 0;
    EXPECT_LE(open, 64) << "the console keeps no more than its own budget";
    expectGameLogin();
    QThread::msleep(2500);
    open = 0;
    for (auto& r : held)
        open += r->connected() && !r->closedByServer() ? 1 : 0;
    EXPECT_EQ(open, 0) << "a request that does not arrive in time ends its connection";
    expectGameLogin();
    held.clear();
    Raw operatorPage(consolePort_);
    ASSERT_TRUE(operatorPage.send("GET /login HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    EXPECT_TRUE(operatorPage.firstBytes().startsWith("HTTP/1.1 200"))
        << "the ended connections left the count";
}

TEST_F(ConsoleGate, AHugeBodyOrHeaderLineIsRefusedBeforeItIsBuffered)
{
    startWithConsole("");
    const qint64 before = residentKiB(server_.pid());
    const struct
    {
        const char* what;
        QByteArray head;
        QByteArray status;
    } floods[] = {
        {"a declared 1 GiB body",
         "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: 1073741824\r\n\r\n",
         "HTTP/1.1 413"},
        {"a header line without end", "GET /login HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: ", "HTTP/1.1 431"},
    };
    for (const auto& f : floods) {
        SCOPED_TRACE(f.what);
        Raw flood(consolePort_);
        ASSERT_TRUE(flood.connected());
        ASSERT_TRUE(flood.send(f.head));
        // 64 MiB more, as far as the server takes them.
        const QByteArray chunk(1 << 20, 'a');
        int sent = 0;
        while (sent < 64 && flood.send(chunk))
            ++sent;
        EXPECT_LT(sent, 64) << "the server stops reading";
        EXPECT_TRUE(flood.answer().startsWith(f.status));
        EXPECT_LT(residentKiB(server_.pid()) - before, 50 * 1024);
    }
    expectGameLogin();
}

} // namespace
} // namespace servertest
