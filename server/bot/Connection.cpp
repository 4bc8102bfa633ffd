/*
 * Carries texts over a TCP socket as enciphered frames and turns socket events into three signals.
 * Outgoing texts are framed under a random key; incoming bytes gather in the reader, which yields
 * complete texts. wordOf() then gives the word by which a caller can route a text.
 */
#include "bot/Connection.h"

#include "proto/MessageText.h"

namespace bot {

Connection::Connection(QObject* parent) : QObject(parent), keys_(std::random_device{}())
{
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        // Drops half a frame left by an earlier connection, which would corrupt the first text of
        // this one.
        reader_.reset();
        socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        emit connected();
    });
    connect(&socket_, &QTcpSocket::disconnected, this, &Connection::closed);
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // A failed connection attempt emits no disconnected(), so closed() has to come from here.
        if (socket_.state() != QAbstractSocket::ConnectedState)
            emit closed();
    });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        const QByteArray data = socket_.readAll();
        reader_.append(data.constData(), static_cast<size_t>(data.size()));
        std::string text;
        // One read may hold several frames or part of one.
        while (reader_.next(text) == frame::Reader::Status::Message)
            emit message(text);
    });
}

void Connection::open(const QString& host, quint16 port)
{
    socket_.abort();
    socket_.connectToHost(host, port);
}

void Connection::send(const std::string& text)
{
    const int key = std::uniform_int_distribution<int>(1, 78)(keys_);
    const std::string f = frame::Encode(text, key);
    socket_.write(f.data(), static_cast<qint64>(f.size()));
}

void Connection::sendRaw(const QByteArray& bytes)
{
    socket_.write(bytes);
}

void Connection::close()
{
    socket_.disconnectFromHost();
}

std::string wordOf(const std::string& text)
{
    // Four characters cover the longest prefix, "his:". "PG:5" matches none and gives "pg"; a text
    // without a colon gives an empty word.
    const std::string lower = msg::ToLower(text.substr(0, 4));
    for (const char* prefix : {"his:", "a:", "b:", "c:", "d:"})
        if (lower.rfind(prefix, 0) == 0)
            return std::string(prefix, std::char_traits<char>::length(prefix) - 1);
    const size_t colon = text.find(':');
    return colon == std::string::npos ? std::string() : msg::ToLower(text.substr(0, colon));
}

} // namespace bot
