#pragma once
// The hidden form that owns the one server connection: the socket Winsock1, the connection
// poll Timer1 (100 ms), the heartbeat Timer_HB (30 s) and the frame reassembly.

#include "platform/SocketControl.h"
#include "proto/Frame.h"

#include <QObject>
#include <QTimer>

#include <string>

class ConnectionContext;

class frmTemp : public QObject
{
    Q_OBJECT
  public:
    explicit frmTemp(ConnectionContext& ctx);

    platform::SocketControl Winsock1;
    QTimer Timer1;   // connection poll
    QTimer Timer_HB; // heartbeat
    int idle = 0;    // heartbeat ticks since the last card-step request at the table

    static constexpr int IdleLimit = 120; // 60 minutes of 30-second ticks

    // Opens a connection to the configured server (closing any old one) and starts the poll.
    void connectToServer();

    // Ticks and socket events; public so tests can drive them.
    void Timer1_Timer();
    void Timer_HB_Timer();
    void Winsock1_DataArrival();
    void Winsock1_Close();
    void Winsock1_Error();

    // Stops the timers and closes the socket (the program is ending).
    void shutDown();

    // Takes apart bytes as if they had arrived on the socket.
    void receive(const char* data, size_t length);

  private:
    void dispatchFrames();
    void connectionLost();

    ConnectionContext& ctx_;
    frame::Reader reader_;
    quint64 readerSession_ = 0;   // the connection whose data the reader holds
    bool followUpPosted_ = false; // a later call of dispatchFrames is waiting in the event loop
};
