/*
 * Accepts one client at a time, turns its bytes into texts through the frame reader and answers
 * those that match a rule. Texts without a rule queue up for nextReceived(), expect() and drain(),
 * which run the event loop so that the socket signals can arrive.
 */
#include "support/FakeServer.h"

#include "support/Wait.h"

#include <QHostAddress>

#include <random>

FakeServer::FakeServer()
{
    // Port 0 lets the system choose; port() reads the choice.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections.
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            if (client_) {
                s->deleteLater(); // one client at a time
                continue;
            }
            client_ = s;
            // Drops any partial frame left by an earlier client.
            reader_.reset();
            connect(s, &QTcpSocket::readyRead, this, &FakeServer::onReadyRead);
        }
    });
}

bool FakeServer::waitForClient(int ms)
{
    return support::waitFor([this] { return client_ != nullptr; }, ms);
}

void FakeServer::onReadyRead()
{
    if (!client_)
        return;
    const QByteArray data = client_->readAll();
    reader_.append(data.constData(), static_cast<size_t>(data.size()));
    std::string text;
    // One read can hold several frames or only part of one, so the reader keeps its state between
    // calls.
    while (reader_.next(text) == frame::Reader::Status::Message) {
        all_.push_back(text);
        bool answered = false;
        for (const Rule& r : rules_) {
            if (text.rfind(r.prefix, 0) == 0) {
                for (const std::string& a : r.answers)
                    send(a);
                answered = true;
                // Only the first matching rule answers, and its text never reaches pending_.
                break;
            }
        }
        if (!answered)
            pending_.push_back(text);
    }
}

std::string FakeServer::nextReceived(int ms)
{
    if (!support::waitFor([this] { return !pending_.empty(); }, ms))
        return {};
    std::string text = pending_.front();
    pending_.pop_front();
    return text;
}

bool FakeServer::expect(const std::string& text, int ms)
{
    // The text is used up even when it does not match.
    return nextReceived(ms) == text;
}

std::vector<std::string> FakeServer::drain(int ms)
{
    // The condition never holds, so the full ms pass; texts queued earlier are returned too.
    support::waitFor([] { return false; }, ms);
    std::vector<std::string> out(pending_.begin(), pending_.end());
    pending_.clear();
    return out;
}

void FakeServer::respond(const std::string& requestPrefix, std::vector<std::string> answers)
{
    rules_.push_back({requestPrefix, std::move(answers)});
}

void FakeServer::send(const std::string& text, int key)
{
    if (key < 0) {
        // The fixed seed repeats the same key sequence in every run.
        static thread_local std::mt19937 rng(12345);
        key = std::uniform_int_distribution<int>(1, 78)(rng);
    }
    const std::string f = frame::Encode(text, key);
    sendRaw(QByteArray(f.data(), static_cast<qsizetype>(f.size())));
}

void FakeServer::sendRaw(const QByteArray& bytes)
{
    if (!client_)
        return;
    client_->write(bytes);
    client_->flush();
}

void FakeServer::disconnectClient()
{
    if (client_) {
        client_->disconnectFromHost();
        // Cleared at once, so a new client can be accepted while the old socket is still closing.
        client_ = nullptr;
    }
}
