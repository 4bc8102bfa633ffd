#pragma once
// A form that opens the connection for one purpose (login, registration or password reset).
// The connection poll calls it by the socket's state.

#include <string>

class ConnectionOwner
{
  public:
    virtual ~ConnectionOwner() = default;

    // A text for the form's status bar (" Harap tunggu...", " Terhubung ke server...", errors).
    virtual void setStatusText(const std::string& text) = 0;
    // The form's send-once flag for the current connection.
    virtual bool requestSent() const = 0;
    virtual void setRequestSent(bool sent) = 0;
    // Sends the form's request (login builds its "i:" text; the others send PendingRequest).
    virtual void sendRequest() = 0;
    // The connection attempt failed; the form takes input again (or closes).
    virtual void connectFailed() = 0;
};
