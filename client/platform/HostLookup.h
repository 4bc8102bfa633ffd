#pragma once
// The addresses of a host name for a TCP connection, looked up off the event loop: the system's
// resolver may take seconds. A numeric address needs no lookup and is ready at once. The result
// comes back through the event loop as the ready() signal; a lookup that is cancelled or whose
// owner goes away first reports nothing (its thread ends on its own).

#include <QObject>
#include <QString>

#include <memory>
#include <sys/socket.h>
#include <vector>

class QSocketNotifier;

namespace platform {

struct SocketAddress
{
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = AF_UNSPEC;
};

class HostLookup : public QObject
{
    Q_OBJECT
  public:
    explicit HostLookup(QObject* parent = nullptr);
    ~HostLookup() override;

    // Starts a lookup; one already running is cancelled.
    void start(const QString& host, quint16 port);
    void cancel();
    bool running() const { return job_ != nullptr; }

  signals:
    // The addresses in the resolver's order; none and a reason when the host is unknown.
    void ready(const std::vector<platform::SocketAddress>& addresses, const QString& error);

  private:
    struct Job;
    static void wake(const Job& job); // tells the notifier that the job is done
    void finish();

    std::shared_ptr<Job> job_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
