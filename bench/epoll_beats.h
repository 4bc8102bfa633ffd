#pragma once
// A heartbeat load generator on raw epoll, without Qt: connections that log in (or not, against
// an echo server) and then send heartbeats back to back, each waiting for its answer. Its own
// cost per answer is a fraction of a server's, so what it reports is the server's pace.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace benchenv {

struct BeatFigures
{
    long answers = 0; // answered heartbeats while measuring
    double p50Ms = 0, p99Ms = 0;
    int connected = 0; // connections that got to beating
};

class EpollBeats
{
  public:
    // `connections` to 127.0.0.1:port over `threads` threads; with login each logs in as
    // load1.. (password rahasia1) before its first heartbeat.
    EpollBeats(uint16_t port, int connections, int threads, bool login);
    ~EpollBeats();
    EpollBeats(const EpollBeats&) = delete;
    EpollBeats& operator=(const EpollBeats&) = delete;

    // Answers are counted (and timed) only between these two.
    void startMeasuring() { measuring_ = true; }
    void stopMeasuring() { measuring_ = false; }
    // Stops the threads and closes the connections.
    BeatFigures finish();

  private:
    struct Worker;
    void run(Worker& w);

    uint16_t port_;
    bool login_;
    std::atomic<bool> measuring_{false};
    std::atomic<bool> stop_{false};
    std::vector<std::unique_ptr<Worker>> workers_;
    std::vector<std::thread> threads_;
};

} // namespace benchenv
