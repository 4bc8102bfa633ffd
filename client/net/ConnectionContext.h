#pragma once
// What the connection needs from the program that owns it; the application context is one.
// The connection opens no box: a refused or lost connection and a fatal stop are reported
// through reportTrouble, and the owner tells the player.

#include "model/Globals.h"
#include "net/CommandSink.h"

#include <string>

class ConnectionOwner;
class frmTemp;

// Why the connection stopped.
enum class ConnectionTrouble
{
    Refused,     // the connection attempt failed
    Lost,        // the connection closed, broke or its stream went out of step
    IdleTimeout, // the heartbeat's idle limit passed with no win waiting
};

class ConnectionContext
{
  public:
    virtual ~ConnectionContext() = default;

    Globals g;

    // The forms that open a connection for one purpose each (login, registration, password reset).
    ConnectionOwner* loginOwner = nullptr;
    ConnectionOwner* registrationOwner = nullptr;
    ConnectionOwner* passwordResetOwner = nullptr;

    // Where outgoing commands go: null sends them on the connection; a test installs a recorder.
    CommandSink* commandSink = nullptr;

    // The hidden form with the socket; created on first use.
    virtual frmTemp& temp() = 0;
    // Uniform random number in [0, 1).
    virtual double rnd() = 0;
    // One complete deciphered message text from the server.
    virtual void dispatch(const std::string& text) = 0;
    // Tells the player why the connection stopped; returns once the player has seen it.
    virtual void reportTrouble(ConnectionTrouble trouble) = 0;

    virtual bool loginWindowShown() const = 0;
    virtual bool tableWindowShown() const = 0;
    virtual void enableTableWindow() = 0;

    virtual bool programEnded() const = 0;
    virtual void endProgram() = 0;
};
