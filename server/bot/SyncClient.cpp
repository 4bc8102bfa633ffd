/*
 * Turns the signal-driven connection into blocking calls. The constructor's handlers only set
 * flags and append texts to the inbox; they get their turn while pump() runs the Qt event loop,
 * and each wait is a condition over that state. A text stays in the inbox until a wait takes it
 * out, so an answer that came early is still found, and so is an older one with the same word.
 */
#include "bot/SyncClient.h"

#include "proto/Messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace bot {

SyncClient::SyncClient()
{
    QObject::connect(&connection_, &Connection::connected, [this] { connected_ = true; });
    QObject::connect(&connection_, &Connection::closed, [this] { closed_ = true; });
    QObject::connect(&connection_, &Connection::message,
                     [this](const std::string& t) { inbox_.push_back(t); });
}

// done() is tested before the clock, so a condition that already holds succeeds even with ms at 0.
bool SyncClient::pump(int ms, const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        const qint64 left = ms - timer.elapsed();
        if (left <= 0)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(std::min<qint64>(left, 20)));
    }
    return true;
}

bool SyncClient::connectTo(const QString& host, quint16 port, int ms)
{
    // Both flags are cleared before open(): a close left over from an earlier connection would end
    // the wait at once.
    connected_ = false;
    closed_ = false;
    connection_.open(host, port);
    return pump(ms, [this] { return connected_ || closed_; }) && connected_;
}

std::optional<std::string> SyncClient::waitFor(std::string_view word, int ms)
{
    std::optional<std::string> found;
    auto take = [&] {
        for (auto it = inbox_.begin(); it != inbox_.end(); ++it) {
            if (wordOf(*it) == word) {
                found = *it;
                // erase() makes the iterator invalid, so the loop must be left right after it.
                inbox_.erase(it);
                return true;
            }
        }
        return false;
    };
    pump(ms, take);
    return found;
}

std::optional<std::string> SyncClient::ask(const std::string& text, std::string_view word, int ms)
{
    send(text);
    return waitFor(word, ms);
}

bool SyncClient::silent(std::string_view word, int ms)
{
    pump(ms, [] { return false; });
    // The whole inbox is searched after the wait, so a text that came before the call counts too.
    // Nothing is taken out.
    for (const std::string& t : inbox_)
        if (wordOf(t) == word)
            return false;
    return true;
}

bool SyncClient::waitClosed(int ms)
{
    return pump(ms, [this] { return closed_; });
}

std::optional<std::string> SyncClient::login(const std::string& name, const std::string& password,
                                             const std::string& version, const std::string& product)
{
    send(msg::compose(msg::Login{
        .user = name, .password = password, .version = version, .machine = "machine", .product = product}));
    // waitFor() takes a single word, but a login has five possible answers; the earliest one to
    // arrive wins.
    std::optional<std::string> found;
    pump(10000, [&] {
        for (auto it = inbox_.begin(); it != inbox_.end(); ++it) {
            const std::string w = wordOf(*it);
            if (w == "i" || w == "j" || w == "pg" || w == "k" || w == "au") {
                found = *it;
                inbox_.erase(it);
                return true;
            }
        }
        return false;
    });
    return found;
}

} // namespace bot
