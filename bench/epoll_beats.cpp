/*
 * Drives many heartbeat connections from a few threads, each with its own epoll instance and its
 * own share of the connections. A connection sends its next heartbeat only after an answer, so the
 * server sets the pace. The constructor deals out the connections and starts the threads, which
 * connect, optionally log in and then loop until the stop flag is set. Results stay with each
 * worker and are merged in finish() once the threads have been joined, so they need no lock; only
 * the two flags are shared while running.
 */
#include "epoll_beats.h"

#include "bot/Connection.h"
#include "proto/Frame.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace benchenv {

namespace {

// A steady clock, so that a change of the system time cannot distort a latency.
int64_t nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One connection. beating is set once heartbeats may flow, and counted says whether the heartbeat
// under way was sent while measuring. An fd of -1 marks a connection that failed or was closed.
struct Beat
{
    int fd = -1;
    frame::Reader reader;
    bool beating = false;
    bool counted = false;
    int64_t sentAt = 0;
    int key = 1;
};

// Sends one frame whole (a few bytes: the socket buffer always takes them).
bool sendFrame(Beat& b, const std::string& text)
{
    // Steps through the keys 1 to 78: the start value 1 makes the first frame use 2, and 78 is
    // followed by 1.
    b.key = b.key % 78 + 1;
    const std::string f = frame::Encode(text, b.key);
    return ::send(b.fd, f.data(), f.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(f.size());
}

} // namespace

// Touched only by its own thread until finish() has joined it.
struct EpollBeats::Worker
{
    std::vector<Beat> beats;
    std::vector<uint32_t> latencyUs;
    long answers = 0;
    int connected = 0;
};

EpollBeats::EpollBeats(uint16_t port, int connections, int threads, bool login) : port_(port), login_(login)
{
    threads = std::max(1, threads);
    // All workers and their connections exist before the first thread starts. The threads hold
    // references into workers_ and read its size, so it must not change afterwards.
    for (int t = 0; t < threads; ++t)
        workers_.push_back(std::make_unique<Worker>());
    for (int i = 0; i < connections; ++i)
        workers_[static_cast<size_t>(i % threads)]->beats.emplace_back();
    for (auto& w : workers_)
        threads_.emplace_back([this, &w] { run(*w); });
}

EpollBeats::~EpollBeats()
{
    finish();
}

BeatFigures EpollBeats::finish()
{
    // Each thread sees the flag after at most one 50 ms wait. A second call, such as the
    // destructor's, finds no thread to join and returns zeros, because the first one reset the
    // counters.
    stop_ = true;
    for (auto& t : threads_)
        if (t.joinable())
            t.join();
    BeatFigures f;
    std::vector<uint32_t> all;
    for (auto& w : workers_) {
        all.insert(all.end(), w->latencyUs.begin(), w->latencyUs.end());
        f.answers += w->answers;
        f.connected += w->connected;
        w->latencyUs.clear();
        w->answers = 0;
        w->connected = 0;
    }
    if (!all.empty()) {
        std::sort(all.begin(), all.end());
        // Positions in the sorted list, converted from microseconds: of 200 answers, p50 is entry
        // 100 and p99 entry 198, counted from 0.
        f.p50Ms = all[all.size() / 2] / 1000.0;
        f.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)] / 1000.0;
    }
    return f;
}

void EpollBeats::run(Worker& w)
{
    const int epoll = epoll_create1(EPOLL_CLOEXEC);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int one = 1;
    for (size_t i = 0; i < w.beats.size(); ++i) {
        Beat& b = w.beats[i];
        b.fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The connect blocks, so the loop ends only when each connection is open or has failed. A
        // failed one keeps its place, and the player numbers of the others do not shift.
        if (b.fd < 0 || connect(b.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            if (b.fd >= 0)
                close(b.fd);
            b.fd = -1;
            continue;
        }
        setsockopt(b.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        epoll_event ev{};
        ev.events = EPOLLIN;
        // The event carries the index into beats, which finds the connection again without a
        // lookup.
        ev.data.u64 = i;
        epoll_ctl(epoll, EPOLL_CTL_ADD, b.fd, &ev);
    }
    // Logins (or the first heartbeat) once every connection is open. Connection i of thread t
    // is the player i * threads + t + 1, so the threads share the accounts out.
    size_t index = 0;
    for (size_t t = 0; t < workers_.size(); ++t)
        if (workers_[t].get() == &w)
            index = t;
    for (size_t i = 0; i < w.beats.size(); ++i) {
        Beat& b = w.beats[i];
        if (b.fd < 0)
            continue;
        // With 2 threads, the fourth connection of the second one is 3 * 2 + 1 + 1, player 8. The
        // constructor put connection 7 there, so the player number is that index plus 1.
        const size_t player = i * workers_.size() + index + 1;
        if (login_) {
            sendFrame(b, "i:load" + std::to_string(player) + ";rahasia1;36;bot;kelvira");
        } else {
            b.beating = true;
            ++w.connected;
            b.sentAt = nowUs();
            sendFrame(b, "y:");
        }
    }
    epoll_event events[256];
    char buffer[16384];
    std::string text;
    while (!stop_) {
        const int n = epoll_wait(epoll, events, 256, 50);
        for (int e = 0; e < n; ++e) {
            Beat& b = w.beats[events[e].data.u64];
            bool open = true;
            for (;;) {
                const ssize_t got = recv(b.fd, buffer, sizeof buffer, MSG_DONTWAIT);
                if (got > 0) {
                    b.reader.append(buffer, static_cast<size_t>(got));
                    // A short read has most likely emptied the socket. Should more arrive, the
                    // level-triggered epoll reports it again.
                    if (static_cast<size_t>(got) < sizeof buffer)
                        break;
                    continue;
                }
                if (got < 0 && (errno == EAGAIN || errno == EINTR))
                    break;
                open = false;
                break;
            }
            bool answered = false;
            // Runs even when the peer has closed, so answers that came with the last read still
            // count.
            for (;;) {
                const frame::Reader::Status s = b.reader.next(text);
                if (s != frame::Reader::Status::Message) {
                    if (s == frame::Reader::Status::BadStream)
                        open = false;
                    break;
                }
                const std::string word = bot::wordOf(text);
                if (!b.beating && word == "i") {
                    b.beating = true;
                    ++w.connected;
                    answered = true;
                } else if (b.beating && word == "y") {
                    // The first heartbeat without login has counted unset, so its answer starts
                    // the next one but is not timed.
                    if (b.counted) {
                        w.latencyUs.push_back(static_cast<uint32_t>(nowUs() - b.sentAt));
                        ++w.answers;
                    }
                    answered = true;
                }
            }
            if (!open) {
                epoll_ctl(epoll, EPOLL_CTL_DEL, b.fd, nullptr);
                close(b.fd);
                b.fd = -1;
                continue;
            }
            if (answered) {
                // The flag is sampled at sending, so a heartbeat belongs to the measurement by
                // when it left, not by when its answer came.
                b.counted = measuring_;
                b.sentAt = nowUs();
                sendFrame(b, "y:");
            }
        }
    }
    for (Beat& b : w.beats)
        if (b.fd >= 0) {
            close(b.fd);
            b.fd = -1;
        }
    close(epoll);
}

} // namespace benchenv
