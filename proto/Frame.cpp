#include "proto/Frame.h"

#include "proto/VeskEncrypt.h"

#include <algorithm>
#include <cstring>

namespace frame {

namespace {

int digitValue(char c)
{
    return static_cast<unsigned char>(c) - 48;
}

// Length digits read the way the base-79 reader does: a character of value 79 or more is
// skipped, one below "0" counts negative.
int headerLength(char hi, char lo)
{
    const int h = digitValue(hi);
    const int l = digitValue(lo);
    if (l >= m_VeskEncrypt::DigitBase)
        return h >= m_VeskEncrypt::DigitBase ? 0 : h;
    if (h >= m_VeskEncrypt::DigitBase)
        return l;
    return h * m_VeskEncrypt::DigitBase + l;
}

} // namespace

std::string Encode(std::string_view text, int key)
{
    if (text.size() > static_cast<size_t>(MaxPayload))
        return {};
    // Two length digits and one key digit. (Padding the joined digits to three characters
    // gives the same header for keys 1 to 78; written digit by digit it also holds for key 0.)
    const long long length = static_cast<long long>(text.size()) + HeaderLength;
    std::string header = m_VeskEncrypt::ToBase79(length);
    header.insert(header.begin(), 2 - header.size(), '0');
    header.push_back(static_cast<char>('0' + key));
    std::string out(header.size() + text.size(), '\0');
    std::memcpy(out.data(), header.data(), header.size());
    m_VeskEncrypt::CipherCopy(out.data() + header.size(), text.data(), text.size(), true, key);
    return out;
}

void Reader::append(const char* data, size_t length)
{
    keepLent();
    if (head_ > 0 && head_ == buffer_.size()) {
        buffer_.clear();
        head_ = 0;
    } else if (head_ > 65536 && head_ * 2 > buffer_.size()) {
        buffer_.erase(0, head_);
        head_ = 0;
    }
    buffer_.append(data, length);
}

void Reader::lend(const char* data, size_t length)
{
    keepLent();
    lent_ = data;
    lentLength_ = length;
    lentHead_ = 0;
}

void Reader::keepLent()
{
    if (lent_ == nullptr)
        return;
    const char* rest = lent_ + lentHead_;
    const size_t restLength = lentLength_ - lentHead_;
    dropLent();
    if (restLength > 0)
        append(rest, restLength);
}

void Reader::dropLent()
{
    lent_ = nullptr;
    lentLength_ = 0;
    lentHead_ = 0;
}

size_t Reader::buffered() const
{
    size_t n = (buffer_.size() - head_) + (lentLength_ - lentHead_);
    if (partialActive_)
        n += static_cast<size_t>(HeaderLength) + partialLength_;
    return n;
}

// The head frame at head: reads its header once (keeping the length), then says whether
// all of it is there and its key is one the tables have.
Reader::Status Reader::frameAt(const char* head, size_t available, int& key)
{
    if (expectedLength_ == 0) {
        if (available < HeaderLength)
            return Status::NeedMore;
        expectedLength_ = headerLength(head[0], head[1]);
        if (expectedLength_ < HeaderLength) {
            bad_ = true;
            return Status::BadStream;
        }
    }
    if (available < static_cast<size_t>(expectedLength_))
        return Status::NeedMore;
    key = digitValue(head[2]);
    if (key < 0 || key > m_VeskEncrypt::MaxKey) {
        bad_ = true;
        return Status::BadStream;
    }
    return Status::Message;
}

void Reader::dropTaken()
{
    if (head_ == buffer_.size()) {
        buffer_.clear();
        head_ = 0;
    }
}

void Reader::addToPartial(const char* data, size_t length)
{
    if (partial_.size() < partialLength_ + length)
        partial_.resize(static_cast<size_t>(expectedLength_ - HeaderLength));
    m_VeskEncrypt::CipherCopy(partial_.data() + partialLength_, data, length, false, partialKey_);
    partialLength_ += length;
}

// The head frame (header and available - 3 payload characters at head, expectedLength_
// already read) continues in the lent read: its payload is deciphered as it comes.
void Reader::startPartial(const char* head, size_t available, int key)
{
    partialActive_ = true;
    partialKey_ = key;
    partialLength_ = 0;
    addToPartial(head + HeaderLength, available - HeaderLength);
}

Reader::Status Reader::finishPartial(std::string& text)
{
    size_t need = static_cast<size_t>(expectedLength_ - HeaderLength) - partialLength_;
    const size_t own = std::min(need, buffer_.size() - head_);
    addToPartial(buffer_.data() + head_, own);
    head_ += own;
    need -= own;
    dropTaken();
    if (lent_ != nullptr) {
        const size_t lent = std::min(need, lentLength_ - lentHead_);
        addToPartial(lent_ + lentHead_, lent);
        lentHead_ += lent;
        need -= lent;
    }
    if (need > 0) {
        dropLent(); // all of it taken
        return Status::NeedMore;
    }
    partial_.resize(partialLength_);
    text.swap(partial_);
    partialActive_ = false;
    partialLength_ = 0;
    expectedLength_ = 0;
    return Status::Message;
}

size_t Reader::takeFrame(const char* head, int key, std::string& text)
{
    const size_t length = static_cast<size_t>(expectedLength_);
    text.resize(length - HeaderLength);
    m_VeskEncrypt::CipherCopy(text.data(), head + HeaderLength, length - HeaderLength, false, key);
    expectedLength_ = 0;
    return length;
}

Reader::Status Reader::next(std::string& text)
{
    if (bad_)
        return Status::BadStream;
    if (partialActive_)
        return finishPartial(text);
    int key = 0;
    size_t lentLeft = lent_ != nullptr ? lentLength_ - lentHead_ : 0;
    if (head_ < buffer_.size()) {
        // The head frame starts in the reader's own buffer.
        if (buffer_.size() - head_ < HeaderLength && lentLeft > 0) {
            const size_t n = std::min(lentLeft, HeaderLength - (buffer_.size() - head_));
            buffer_.append(lent_ + lentHead_, n);
            lentHead_ += n;
            lentLeft -= n;
        }
        for (;;) {
            const char* head = buffer_.data() + head_;
            const size_t available = buffer_.size() - head_;
            const Status status = frameAt(head, available, key);
            if (status == Status::Message) {
                head_ += takeFrame(head, key, text);
                dropTaken();
                return Status::Message;
            }
            if (status == Status::BadStream || lentLeft == 0 || expectedLength_ == 0) {
                if (lentLeft == 0)
                    dropLent();
                return status;
            }
            const int headKey = digitValue(head[2]);
            if (headKey >= 0 && headKey <= m_VeskEncrypt::MaxKey) {
                startPartial(head, available, headKey);
                head_ += available;
                dropTaken();
                return finishPartial(text);
            }
            // A key the tables do not have: the frame is kept as it came until it is whole.
            const size_t n = std::min(lentLeft, static_cast<size_t>(expectedLength_) - available);
            buffer_.append(lent_ + lentHead_, n);
            lentHead_ += n;
            lentLeft -= n;
        }
    }
    if (lentLeft == 0) {
        dropLent();
        return Status::NeedMore;
    }
    // The head frame starts in the lent read.
    const char* head = lent_ + lentHead_;
    const Status status = frameAt(head, lentLeft, key);
    if (status == Status::Message) {
        lentHead_ += takeFrame(head, key, text);
        return Status::Message;
    }
    if (status == Status::BadStream)
        return status;
    // The read ends inside the head frame.
    const int headKey = expectedLength_ != 0 ? digitValue(head[2]) : -1;
    if (headKey >= 0 && headKey <= m_VeskEncrypt::MaxKey)
        startPartial(head, lentLeft, headKey);
    else
        buffer_.append(head, lentLeft);
    dropLent();
    return Status::NeedMore;
}

void Reader::reset()
{
    buffer_.clear();
    head_ = 0;
    expectedLength_ = 0;
    bad_ = false;
    dropLent();
    partialActive_ = false;
    partialLength_ = 0;
}

} // namespace frame
