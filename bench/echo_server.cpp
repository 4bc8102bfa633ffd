// A bare server on the game's framing: every frame that comes in goes back deciphered and
// enciphered again under a new key, on one event loop with unbuffered sockets as the game
// server's. The baseline of the heartbeat figures in bench_server_load.
// Run: bench_echo_server PORT
#include "proto/Frame.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdlib>
#include <memory>
#include <random>

namespace {

class EchoServer : public QTcpServer
{
  protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState,
                                         QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            delete socket;
            return;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto reader = std::make_shared<frame::Reader>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, reader] {
            const QByteArray data = socket->readAll();
            reader->append(data.constData(), static_cast<size_t>(data.size()));
            std::string text;
            std::string out;
            frame::Reader::Status status;
            while ((status = reader->next(text)) == frame::Reader::Status::Message)
                out += frame::Encode(text, std::uniform_int_distribution<int>(1, 78)(keys_));
            if (!out.empty())
                socket->write(out.data(), static_cast<qint64>(out.size()));
            if (status == frame::Reader::Status::BadStream)
                socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

  private:
    std::minstd_rand keys_{std::random_device{}()};
};

} // namespace

int main(int argc, char** argv)
{
    // The same event loop as kelvira-server's (Qt's own, not GLib's): the baseline differs from
    // it only in what a request does.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    EchoServer server;
    if (!server.listen(QHostAddress::LocalHost, static_cast<quint16>(std::atoi(argv[1]))))
        return 1;
    return QCoreApplication::exec();
}
