#include "net/Connection.h"

#include "net/ConnectionContext.h"
#include "net/ConnectionOwner.h"
#include "net/NetLog.h"
#include "net/SendCommand.h"
#include "proto/Messages.h"

#include <QString>

namespace {
constexpr const char* ConnectErrorText = "Tidak dapat terkoneksi, silakan periksa koneksi internet Anda";
}

frmTemp::frmTemp(ConnectionContext& ctx) : ctx_(ctx)
{
    Timer1.setInterval(100);
    Timer_HB.setInterval(30000);
    connect(&Timer1, &QTimer::timeout, this, &frmTemp::Timer1_Timer);
    connect(&Timer_HB, &QTimer::timeout, this, &frmTemp::Timer_HB_Timer);
    // The socket's events come from the event loop, not from inside the socket's own signals:
    // a handler that shows a box runs a nested event loop, and a socket announces no new data
    // while its data signal is still being handled. Close and error go the same way, so they
    // stay behind the data that came before them.
    connect(&Winsock1, &platform::SocketControl::dataArrival, this, &frmTemp::Winsock1_DataArrival,
            Qt::QueuedConnection);
    connect(&Winsock1, &platform::SocketControl::closedByPeer, this, &frmTemp::Winsock1_Close,
            Qt::QueuedConnection);
    connect(&Winsock1, &platform::SocketControl::errorOccurred, this, &frmTemp::Winsock1_Error,
            Qt::QueuedConnection);
    connect(&Winsock1, &platform::SocketControl::errorOccurred, this,
            [](const QString& description) { qCInfo(lcNet) << "socket error:" << description; });
    Timer1.start();
}

void frmTemp::connectToServer()
{
    reader_.reset();
    Winsock1.connectTo(QString::fromStdString(ctx_.g.ServerHost), ctx_.g.ServerPort);
    Timer1.start();
}

void frmTemp::Timer1_Timer()
{
    Globals& g = ctx_.g;
    switch (Winsock1.state()) {
    case platform::SocketControl::State::Closed:
    case platform::SocketControl::State::Closing:
        Winsock1.close();
        if (ctx_.loginOwner)
            ctx_.loginOwner->setRequestSent(false);
        break;
    case platform::SocketControl::State::ResolvingHost:
    case platform::SocketControl::State::Connecting: {
        ConnectionOwner* owner = g.RegistrationMode ? ctx_.registrationOwner : ctx_.loginOwner;
        if (owner)
            owner->setStatusText(" Harap tunggu...");
        break;
    }
    case platform::SocketControl::State::Connected:
        if (g.PasswordResetMode) {
            if (ctx_.passwordResetOwner && !ctx_.passwordResetOwner->requestSent()) {
                ctx_.passwordResetOwner->setRequestSent(true);
                ctx_.passwordResetOwner->sendRequest();
            }
        } else if (g.RegistrationMode) {
            if (ctx_.registrationOwner && !ctx_.registrationOwner->requestSent()) {
                ctx_.registrationOwner->setRequestSent(true);
                ctx_.registrationOwner->sendRequest();
            }
        } else if (ctx_.loginOwner && !ctx_.loginOwner->requestSent()) {
            ctx_.loginOwner->setStatusText(" Terhubung ke server...");
            ctx_.loginOwner->setRequestSent(true);
            ctx_.loginOwner->sendRequest();
        }
        break;
    case platform::SocketControl::State::Error: {
        // Close first: the report below may run the event loop (a box), and the next tick
        // must not see the same failed attempt again.
        Winsock1.close();
        if (ctx_.loginOwner)
            ctx_.loginOwner->setStatusText(ConnectErrorText);
        ctx_.reportTrouble(ConnectionTrouble::Refused);
        if (g.PasswordResetMode) {
            g.PasswordResetMode = false;
            if (ctx_.passwordResetOwner)
                ctx_.passwordResetOwner->connectFailed();
        } else if (g.RegistrationMode) {
            if (ctx_.registrationOwner)
                ctx_.registrationOwner->connectFailed();
        } else if (ctx_.loginOwner) {
            ctx_.loginOwner->setRequestSent(false);
            ctx_.loginOwner->connectFailed();
        }
        break;
    }
    default:
        break;
    }
}

void frmTemp::Timer_HB_Timer()
{
    if (!ctx_.loginWindowShown())
        Global::SendCommand(ctx_, msg::compose(msg::Heartbeat{}));
    ++idle;
    if (idle >= IdleLimit && !ctx_.g.WinPending) {
        Timer_HB.stop();
        Global::SendCommand(ctx_, msg::compose(msg::HangLeave{.user = ctx_.g.UserName}));
        ctx_.reportTrouble(ConnectionTrouble::IdleTimeout);
        ctx_.endProgram();
    }
}

void frmTemp::Winsock1_DataArrival()
{
    const QByteArray data = Winsock1.readAll();
    receive(data.constData(), static_cast<size_t>(data.size()));
}

void frmTemp::receive(const char* data, size_t length)
{
    if (readerSession_ != Winsock1.session()) {
        // The first data of a new connection: nothing of an older one may go before it.
        reader_.reset();
        readerSession_ = Winsock1.session();
    }
    // The frames are taken straight out of the read; only a frame the read cuts short, or
    // what is left when handling stops early, stays behind in the reader.
    reader_.lend(data, length);
    dispatchFrames();
    reader_.keepLent();
}

void frmTemp::dispatchFrames()
{
    // Each frame leaves the reader before it is handled, so whichever call takes it handles
    // it, once and in order. A handler may show a box, whose event loop then runs the
    // follow-up posted here: the frames behind it, and any that arrive while the box is open,
    // are handled at once instead of waiting for the box to close. Handling stops when a
    // handler ends the program or closes the connection: what is left belongs to a
    // connection that is gone.
    std::string text;
    for (;;) {
        if (ctx_.programEnded() || Winsock1.session() != readerSession_)
            return;
        const frame::Reader::Status status = reader_.next(text);
        if (status == frame::Reader::Status::NeedMore)
            return;
        if (status == frame::Reader::Status::BadStream) {
            // A head that cannot be taken apart would block every later frame: the stream
            // is out of step with the server, so the connection is treated as lost.
            connectionLost();
            return;
        }
        if (!followUpPosted_) {
            followUpPosted_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    followUpPosted_ = false;
                    dispatchFrames();
                },
                Qt::QueuedConnection);
        }
        ctx_.dispatch(text);
    }
}

void frmTemp::connectionLost()
{
    ctx_.enableTableWindow();
    Timer1.stop();
    Timer_HB.stop();
    Winsock1.close();
    if (!ctx_.g.ConnectionClosing) {
        ctx_.g.ConnectionClosing = true;
        ctx_.reportTrouble(ConnectionTrouble::Lost);
    }
    ctx_.endProgram();
}

void frmTemp::Winsock1_Close()
{
    connectionLost();
}

void frmTemp::Winsock1_Error()
{
    ctx_.enableTableWindow();
    if (!ctx_.tableWindowShown())
        return; // the poll's error branch reports it
    connectionLost();
}

void frmTemp::shutDown()
{
    Timer1.stop();
    Timer_HB.stop();
    Winsock1.close();
}
