/*
 * Turns a host name into socket addresses without blocking the event loop on the resolver. start()
 * makes a Job, watches its event counter with a notifier and tries the host as a numeric address;
 * failing that, a detached thread resolves it. Whoever fills the Job then signals the counter,
 * which brings finish() onto the owner's event loop to copy the result and emit ready(). The Job
 * is shared, so the thread can outlive both a cancel and the owner.
 */
#include "platform/HostLookup.h"

#include <QSocketNotifier>

#include <cstring>
#include <mutex>
#include <netdb.h>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform {

// Shared by the lookup's thread and its owner: whichever lets go last closes the wake-up.
struct HostLookup::Job
{
    int wake = -1; // an event counter the thread signals when the result is in
    std::mutex lock;
    std::vector<SocketAddress> addresses;
    QString error;

    ~Job()
    {
        if (wake >= 0)
            ::close(wake);
    }
};

namespace {

// Appends the distinct IPv4 and IPv6 addresses to out, or sets error when there are none. With
// numericOnly the host is only parsed, so no name service is asked.
void resolve(const std::string& host, quint16 port, bool numericOnly, std::vector<SocketAddress>& out,
             QString& error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = numericOnly ? AI_NUMERICHOST : AI_ADDRCONFIG;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    // A resolver that rejects AI_ADDRCONFIG gets a second try without flags.
    if (rc == EAI_BADFLAGS && !numericOnly) {
        hints.ai_flags = 0;
        rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    }
    if (rc != 0) {
        error = rc == EAI_NONAME || rc == EAI_NODATA ? QStringLiteral("Host not found")
                                                     : QString::fromLocal8Bit(gai_strerror(rc));
        return;
    }
    for (const addrinfo* a = list; a; a = a->ai_next) {
        if ((a->ai_family != AF_INET && a->ai_family != AF_INET6) || a->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        SocketAddress s;
        std::memcpy(&s.address, a->ai_addr, a->ai_addrlen);
        s.length = a->ai_addrlen;
        s.family = a->ai_family;
        bool seen = false;
        // Duplicates are found by comparing the raw bytes of the address, port included; the first
        // one keeps its place.
        for (const SocketAddress& o : out)
            seen = seen || (o.length == s.length && std::memcmp(&o.address, &s.address, s.length) == 0);
        if (!seen)
            out.push_back(s);
    }
    freeaddrinfo(list);
    if (out.empty())
        error = QStringLiteral("Host not found");
}

} // namespace

void HostLookup::wake(const Job& job)
{
    // An event counter takes writes of exactly eight bytes. Nothing reads it back, so it stays
    // readable until finish() puts the notifier out through cancel().
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(job.wake, &one, sizeof one);
}

HostLookup::HostLookup(QObject* parent) : QObject(parent) {}

HostLookup::~HostLookup()
{
    cancel();
}

void HostLookup::start(const QString& host, quint16 port)
{
    cancel();
    auto job = std::make_shared<Job>();
    job->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (job->wake < 0) {
        job->error = QStringLiteral("Host lookup failed");
        job_ = job;
        // Queued, so that ready() is not emitted from inside start(). The comparison drops the
        // failure if the lookup was cancelled or restarted meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this, job] {
                if (job_ == job)
                    finish();
            },
            Qt::QueuedConnection);
        return;
    }
    job_ = job;
    notifier_ = new QSocketNotifier(job->wake, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &HostLookup::finish);
    const std::string name = host.toStdString();
    // An address written as numbers is taken as it is, without a thread.
    std::vector<SocketAddress> numeric;
    QString numericError;
    resolve(name, port, true, numeric, numericError);
    if (!numeric.empty()) {
        job->addresses = std::move(numeric);
        wake(*job);
        return;
    }
    // Captures copies and not this: the thread must not touch the HostLookup, which may be gone by
    // the time the resolver answers.
    const auto work = [job, name, port] {
        std::vector<SocketAddress> addresses;
        QString error;
        resolve(name, port, false, addresses, error);
        {
            const std::lock_guard<std::mutex> guard(job->lock);
            job->addresses = std::move(addresses);
            job->error = std::move(error);
        }
        wake(*job);
    };
    try {
        std::thread(work).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the lookup fails like an unknown host.
        job->error = QStringLiteral("Host lookup failed");
        wake(*job);
    }
}

void HostLookup::cancel()
{
    if (notifier_) {
        // It may be the one whose signal is running: put out now, gone later.
        notifier_->setEnabled(false);
        notifier_->disconnect(this);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    // Comes after the notifier is disabled, since letting go of the last reference closes the
    // descriptor it watches.
    job_.reset();
}

void HostLookup::finish()
{
    const std::shared_ptr<Job> job = job_;
    if (!job)
        return; // cancelled after the result was posted
    std::vector<SocketAddress> addresses;
    QString error;
    {
        const std::lock_guard<std::mutex> guard(job->lock);
        addresses = job->addresses;
        error = job->error;
    }
    // Cleared before the signal, so a slot sees running() as false and may call start() again;
    // what is emitted are local copies.
    cancel();
    emit ready(addresses, error);
}

} // namespace platform
