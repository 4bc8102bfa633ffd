// The floor of the heartbeat figures: a bare epoll echo server on the game's framing, without
// the cipher and without Qt. Each complete frame that comes in goes back as it came; what a
// read brings is answered with one write. The game server's socket work is measured against
// this (bench_server_load's BM_Heartbeats).
// Run: bench_epoll_echo PORT
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <unordered_map>

namespace {

constexpr int DigitBase = 79;
constexpr int HeaderLength = 3;

struct Peer
{
    std::string in;
    std::string out;
};

// The frame length of the two header digits, 0 when they are no length.
int frameLength(const char* head)
{
    const int hi = static_cast<unsigned char>(head[0]) - '0';
    const int lo = static_cast<unsigned char>(head[1]) - '0';
    if (hi < 0 || hi >= DigitBase || lo < 0 || lo >= DigitBase)
        return 0;
    return hi * DigitBase + lo;
}

// Moves the complete frames at the head of in to out; false for a stream that is no frames.
bool echoFrames(Peer& p)
{
    size_t at = 0;
    while (p.in.size() - at >= HeaderLength) {
        const int length = frameLength(p.in.data() + at);
        if (length < HeaderLength)
            return false;
        if (p.in.size() - at < static_cast<size_t>(length))
            break;
        p.out.append(p.in, at, static_cast<size_t>(length));
        at += static_cast<size_t>(length);
    }
    p.in.erase(0, at);
    return true;
}

void drop(int epoll, int fd, std::unordered_map<int, Peer>& peers)
{
    epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
    close(fd);
    peers.erase(fd);
}

// Writes what is waiting; false when the connection failed.
bool flush(int epoll, int fd, Peer& p)
{
    while (!p.out.empty()) {
        const ssize_t n = send(fd, p.out.data(), p.out.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                return false;
            epoll_event ev{};
            ev.events = EPOLLIN | EPOLLOUT;
            ev.data.fd = fd;
            epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &ev);
            return true;
        }
        p.out.erase(0, static_cast<size_t>(n));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::signal(SIGPIPE, SIG_IGN);
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(std::atoi(argv[1])));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 1024) != 0)
        return 1;
    const int epoll = epoll_create1(EPOLL_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = listener;
    epoll_ctl(epoll, EPOLL_CTL_ADD, listener, &ev);
    std::unordered_map<int, Peer> peers;
    epoll_event events[256];
    char buffer[65536];
    for (;;) {
        const int n = epoll_wait(epoll, events, 256, -1);
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listener) {
                for (;;) {
                    const int c = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (c < 0)
                        break;
                    setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    epoll_event add{};
                    add.events = EPOLLIN;
                    add.data.fd = c;
                    epoll_ctl(epoll, EPOLL_CTL_ADD, c, &add);
                    peers[c];
                }
                continue;
            }
            const auto it = peers.find(fd);
            if (it == peers.end())
                continue;
            Peer& p = it->second;
            bool alive = true;
            if (events[i].events & EPOLLOUT) {
                alive = flush(epoll, fd, p);
                if (alive && p.out.empty()) {
                    epoll_event back{};
                    back.events = EPOLLIN;
                    back.data.fd = fd;
                    epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &back);
                }
            }
            if (alive && (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR))) {
                for (;;) {
                    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
                    if (got > 0) {
                        p.in.append(buffer, static_cast<size_t>(got));
                        if (static_cast<size_t>(got) < sizeof buffer)
                            break;
                        continue;
                    }
                    if (got < 0 && (errno == EAGAIN || errno == EINTR))
                        break;
                    alive = false; // closed by the peer, or failed
                    break;
                }
                if (alive)
                    alive = echoFrames(p) && flush(epoll, fd, p);
            }
            if (!alive)
                drop(epoll, fd, peers);
        }
    }
}
