#pragma once
// Counts what a connection sends, request after request, against the console's limits: line and
// head sizes, header count, and the body length announced by Content-Length. It reads no more
// of a request than framing needs (where the head ends and how long the body is); the HTTP
// server parses the request itself once the bytes pass.

#include "console/Limits.h"

#include <QByteArray>

#include <cstdint>
#include <string_view>

namespace console {

class RequestMeter
{
  public:
    enum class Verdict
    {
        Fine,
        LineTooLong,    // the request line or a header line
        HeadTooLarge,   // all header lines together, or too many of them
        BodyTooLarge,   // from Content-Length, before the body arrives
        LengthRequired, // a chunked body, whose length nothing announces
        BadRequest      // a Content-Length that is no number, or two that differ
    };

    explicit RequestMeter(const Limits& limits) : limits_(limits) {}

    // Counts bytes that arrived; returns the first limit they break. After a refusal nothing
    // more is counted.
    Verdict feed(std::string_view bytes);
    // Part of a request has arrived, not all of it.
    bool inRequest() const { return state_ == State::Body || headBytes_ > 0; }
    // Requests received whole so far.
    int64_t completed() const { return completed_; }

    // The HTTP answer to a refusal (the connection is closed after it).
    static QByteArray refusal(Verdict verdict);

  private:
    enum class State
    {
        Head,
        Body,
        Refused
    };
    Verdict endOfLine();
    Verdict endOfHead();
    Verdict refuse(Verdict v);

    Limits limits_;
    State state_ = State::Head;
    int64_t headBytes_ = 0; // of the request under way, line ends included
    int64_t lineBytes_ = 0; // of the line under way, without its end
    QByteArray line_;       // the line under way, kept up to the line limit
    int headers_ = 0;
    bool sawRequestLine_ = false;
    int64_t contentLength_ = -1;
    bool chunked_ = false;
    bool badLength_ = false;
    int64_t bodyLeft_ = 0;
    int64_t completed_ = 0;
};

} // namespace console
