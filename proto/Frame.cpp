#include "proto/Frame.h"

#include "proto/VeskEncrypt.h"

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
    if (head_ > 0 && head_ == buffer_.size()) {
        buffer_.clear();
        head_ = 0;
    } else if (head_ > 65536 && head_ * 2 > buffer_.size()) {
        buffer_.erase(0, head_);
        head_ = 0;
    }
    buffer_.append(data, length);
}

Reader::Status Reader::next(std::string& text)
{
    if (bad_)
        return Status::BadStream;
    const size_t available = buffer_.size() - head_;
    if (expectedLength_ == 0) {
        if (available < HeaderLength)
            return Status::NeedMore;
        expectedLength_ = headerLength(buffer_[head_], buffer_[head_ + 1]);
        if (expectedLength_ < HeaderLength) {
            bad_ = true;
            return Status::BadStream;
        }
    }
    if (available < static_cast<size_t>(expectedLength_))
        return Status::NeedMore;
    const int key = digitValue(buffer_[head_ + 2]);
    if (key < 0 || key > m_VeskEncrypt::MaxKey) {
        bad_ = true;
        return Status::BadStream;
    }
    const size_t payload = static_cast<size_t>(expectedLength_) - HeaderLength;
    text.resize(payload);
    m_VeskEncrypt::CipherCopy(text.data(), buffer_.data() + head_ + HeaderLength, payload, false, key);
    head_ += static_cast<size_t>(expectedLength_);
    expectedLength_ = 0;
    if (head_ == buffer_.size()) {
        buffer_.clear();
        head_ = 0;
    }
    return Status::Message;
}

void Reader::reset()
{
    buffer_.clear();
    head_ = 0;
    expectedLength_ = 0;
    bad_ = false;
}

} // namespace frame
