/*
 * Follows the byte stream of one connection and stops it at the first limit it breaks. feed()
 * switches between two states: in the head it gathers lines and hands each finished one to
 * endOfLine(), and in the body it only counts bytes down. The empty line after the headers leads
 * to endOfHead(), which judges the announced length and clears the counters for the next request.
 * Bytes may arrive in pieces of any size, so everything needed between calls is kept in the
 * members.
 */
#include "console/RequestMeter.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace console {

RequestMeter::Verdict RequestMeter::refuse(Verdict v)
{
    state_ = State::Refused;
    return v;
}

// A refusal is reported once: later calls return Fine without counting, so the caller must act on
// the first other verdict. One call may hold the end of one request and the start of the next,
// which is why the loop runs until the bytes are used up.
RequestMeter::Verdict RequestMeter::feed(std::string_view bytes)
{
    if (state_ == State::Refused)
        return Verdict::Fine;
    while (!bytes.empty()) {
        if (state_ == State::Body) {
            const int64_t taken = std::min<int64_t>(bodyLeft_, static_cast<int64_t>(bytes.size()));
            bodyLeft_ -= taken;
            bytes.remove_prefix(static_cast<size_t>(taken));
            if (bodyLeft_ == 0) {
                state_ = State::Head;
                ++completed_;
            }
            continue;
        }
        const void* found = std::memchr(bytes.data(), '\n', bytes.size());
        const size_t end =
            found ? static_cast<size_t>(static_cast<const char*>(found) - bytes.data()) : bytes.size();
        const std::string_view part = bytes.substr(0, end);
        lineBytes_ += static_cast<int64_t>(part.size());
        headBytes_ += static_cast<int64_t>(part.size()) + (found ? 1 : 0);
        // One byte more than the limit is kept, room for a "\r" that may turn out to belong to the
        // line end. With a limit of 10, ten characters and "\r\n" count 11 and pass, while eleven
        // characters and "\n" are refused.
        const int64_t room = std::max<int64_t>(0, limits_.lineBytes + 1 - line_.size());
        line_.append(part.data(),
                     static_cast<qsizetype>(std::min<int64_t>(room, static_cast<int64_t>(part.size()))));
        // A line may end in "\r\n": its "\r" is counted until the "\n" shows it to be the end.
        if (lineBytes_ > limits_.lineBytes + 1 ||
            (found && lineBytes_ - (line_.endsWith('\r') ? 1 : 0) > limits_.lineBytes))
            return refuse(Verdict::LineTooLong);
        if (headBytes_ > limits_.headBytes)
            return refuse(Verdict::HeadTooLarge);
        bytes.remove_prefix(found ? end + 1 : end);
        if (found)
            if (const Verdict v = endOfLine(); v != Verdict::Fine)
                return refuse(v);
    }
    return Verdict::Fine;
}

RequestMeter::Verdict RequestMeter::endOfLine()
{
    QByteArray line = std::move(line_);
    line_.clear();
    lineBytes_ = 0;
    if (line.endsWith('\r'))
        line.chop(1);
    if (!sawRequestLine_) {
        if (line.isEmpty()) { // empty lines before a request are allowed, and not a request
            headBytes_ = 0;
            return Verdict::Fine;
        }
        sawRequestLine_ = true;
        return Verdict::Fine;
    }
    if (line.isEmpty())
        return endOfHead();
    if (++headers_ > limits_.headers)
        return Verdict::HeadTooLarge;
    const qsizetype colon = line.indexOf(':');
    if (colon < 0)
        return Verdict::Fine; // the HTTP server judges such a line
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "transfer-encoding") {
        chunked_ = true;
    } else if (name == "content-length") {
        // Signs, blanks inside and lists such as "5, 5" fail the digit test. Eighteen digits
        // always fit into 64 bits; longer values become the largest number, which endOfHead()
        // compares with the body limit. Repeating the same length is accepted, while 5 followed by
        // 6 marks the head as bad.
        bool ok = !value.isEmpty() &&
                  std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        // Longer than any limit could allow: refused as too large without converting.
        const int64_t length = !ok                 ? -1
                               : value.size() > 18 ? std::numeric_limits<int64_t>::max()
                                                   : value.toLongLong(&ok);
        if (!ok || (contentLength_ >= 0 && contentLength_ != length))
            badLength_ = true;
        else
            contentLength_ = length;
    }
    return Verdict::Fine;
}

RequestMeter::Verdict RequestMeter::endOfHead()
{
    // The findings are copied out before the reset, because the next request on the connection
    // must start with clean counters. A chunked body is refused first, even when a length was
    // given too.
    const int64_t length = contentLength_;
    const bool chunked = chunked_;
    const bool bad = badLength_;
    headBytes_ = 0;
    headers_ = 0;
    sawRequestLine_ = false;
    contentLength_ = -1;
    chunked_ = false;
    badLength_ = false;
    if (chunked)
        return Verdict::LengthRequired;
    if (bad)
        return Verdict::BadRequest;
    if (length > limits_.bodyBytes)
        return Verdict::BodyTooLarge;
    // Without a Content-Length the length is still -1, and like 0 it means no body: the request is
    // complete with its head.
    if (length > 0) {
        bodyLeft_ = length;
        state_ = State::Body;
    } else {
        ++completed_;
    }
    return Verdict::Fine;
}

QByteArray RequestMeter::refusal(Verdict verdict)
{
    QByteArray status;
    switch (verdict) {
    case Verdict::LineTooLong:
    case Verdict::HeadTooLarge:
        status = "431 Request Header Fields Too Large";
        break;
    case Verdict::BodyTooLarge:
        status = "413 Content Too Large";
        break;
    case Verdict::LengthRequired:
        status = "411 Length Required";
        break;
    case Verdict::BadRequest:
    case Verdict::Fine:
        status = "400 Bad Request";
        break;
    }
    // mid(4) drops the code and the blank after it, so "400 Bad Request" gives the body "Bad
    // Request" and a line end, 12 bytes.
    const QByteArray body = status.mid(4) + "\n";
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace console
