#pragma once
// Frames on the TCP stream: two base-79 digits of total length (header included, at most
// 6240), one base-79 digit of cipher key, then the enciphered payload. No terminator.

#include <cstddef>
#include <string>
#include <string_view>

namespace frame {

constexpr int HeaderLength = 3;
constexpr int MaxFrameLength = 6240;
constexpr int MaxPayload = MaxFrameLength - HeaderLength; // 6237

// The frame for a plain text under key (0..78; senders choose 1..78): two length digits
// (a length below 79 written with a leading "0") and the key digit, then the payload.
// Returns an empty string for a payload longer than MaxPayload (it cannot be framed).
std::string Encode(std::string_view text, int key);

// Reassembles frames from a byte stream however it is cut into reads.
class Reader
{
  public:
    enum class Status
    {
        NeedMore, // no complete frame at the head of the buffer
        Message,  // one text taken off the head
        BadStream // the head cannot be taken apart (length below 3 or a key outside 0..78)
    };

    void append(const char* data, size_t length);
    void append(std::string_view data) { append(data.data(), data.size()); }

    // Takes the next complete frame off the head and deciphers it into text.
    // After BadStream the reader keeps refusing until reset().
    Status next(std::string& text);

    void reset();
    size_t buffered() const { return buffer_.size() - head_; }
    int expectedLength() const { return expectedLength_; }

  private:
    std::string buffer_; // RecvBuffer; bytes before head_ are already taken
    size_t head_ = 0;
    int expectedLength_ = 0; // ExpectedLength
    bool bad_ = false;
};

} // namespace frame
