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
//
// Two ways to give it the stream, which may be mixed: append() copies the bytes into the
// reader's own buffer; lend() lets it take frames straight out of the caller's read buffer,
// deciphering each payload from where it lies into the text next() hands out. Of a lent
// buffer the reader keeps only a frame that the read cut short: its payload so far already
// deciphered, or the few header characters that came, never the raw bytes of whole frames.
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

    // Lends the reader one read: its bytes follow everything given before. The bytes must
    // stay where they are, unchanged, until next() reports NeedMore or BadStream, or until
    // keepLent(), append(), lend() or reset() is called.
    void lend(const char* data, size_t length);
    // Copies what is left of the lent read into the reader's own buffer, so the caller may
    // free it (a caller that stops taking frames before NeedMore).
    void keepLent();

    // Takes the next complete frame off the head and deciphers it into text.
    // After BadStream the reader keeps refusing until reset().
    Status next(std::string& text);

    void reset();
    // Bytes of the stream given to the reader and not yet taken off as frames.
    size_t buffered() const;
    int expectedLength() const { return expectedLength_; }

  private:
    Status frameAt(const char* head, size_t available, int& key);
    Status finishPartial(std::string& text);
    // Deciphers the whole frame at head (expectedLength_ long) into text; its length.
    size_t takeFrame(const char* head, int key, std::string& text);
    void startPartial(const char* head, size_t available, int key);
    void addToPartial(const char* data, size_t length);
    void dropTaken();
    void dropLent();

    std::string buffer_; // RecvBuffer; bytes before head_ are already taken
    size_t head_ = 0;
    int expectedLength_ = 0; // ExpectedLength
    bool bad_ = false;

    const char* lent_ = nullptr; // the lent read; bytes before lentHead_ are taken
    size_t lentLength_ = 0;
    size_t lentHead_ = 0;

    // The head frame while it is cut across lent reads: its header was read and its key is
    // valid; partialLength_ payload characters are deciphered at the start of partial_.
    bool partialActive_ = false;
    int partialKey_ = 0;
    size_t partialLength_ = 0;
    std::string partial_;
};

} // namespace frame
