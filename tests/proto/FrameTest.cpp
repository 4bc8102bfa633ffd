/*
 * Checks how messages are framed on a byte stream. Encode puts three characters before the
 * enciphered payload: two base 79 digits for the length of the whole frame and one for the key.
 * Reader buffers whatever is appended, and next hands out one text per call until it has to wait
 * for more. A broken head stops the reader, and only reset makes it usable again.
 */
#include "proto/Frame.h"
#include "proto/VeskEncrypt.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Takes texts until next reports anything but a message, then passes on that final status if last
// is not null. A single call would miss further frames already in the buffer.
std::vector<std::string> readAll(frame::Reader& r, frame::Reader::Status* last = nullptr)
{
    std::vector<std::string> out;
    std::string text;
    frame::Reader::Status s;
    while ((s = r.next(text)) == frame::Reader::Status::Message)
        out.push_back(text);
    if (last)
        *last = s;
    return out;
}

} // namespace

TEST(Frame, HeaderOfAShortPayload)
{
    const std::string f = frame::Encode("y:", 7);
    ASSERT_EQ(f.size(), 5u);
    // "05" is the whole frame, 3 characters of head and 2 of payload; "7" is the key.
    EXPECT_EQ(f.substr(0, 3), "057");
    EXPECT_EQ(m_VeskEncrypt::Cipher(f.substr(3), "D", 7), "y:");
}

TEST(Frame, LongestPayloadAndOneTooMany)
{
    const std::string max(frame::MaxPayload, 'a');
    const std::string f = frame::Encode(max, 78);
    // "~~" is 6240, the largest length two digits can hold, which leaves 6237 characters after the
    // head. One more cannot be written, and Encode then returns an empty string.
    EXPECT_EQ(f.substr(0, 3), "~~~");
    EXPECT_TRUE(frame::Encode(max + "a", 1).empty());
}

TEST(FrameReader, TwoFramesInOneRead)
{
    frame::Reader r;
    r.append(frame::Encode("a:500", 3) + frame::Encode("h:100;200", 40));
    EXPECT_EQ(readAll(r), (std::vector<std::string>{"a:500", "h:100;200"}));
    EXPECT_EQ(r.buffered(), 0u);
}

TEST(FrameReader, FrameOverThreeReadsAndTinyReads)
{
    const std::string f = frame::Encode("e:1;2;3;4;5", 12);
    frame::Reader r;
    r.append(f.substr(0, 1)); // one character: waits
    EXPECT_TRUE(readAll(r).empty());
    r.append(f.substr(1, 1)); // two characters: waits
    EXPECT_TRUE(readAll(r).empty());
    r.append(f.substr(2, 4)); // header read, body short: waits
    EXPECT_TRUE(readAll(r).empty());
    // 6 of 14 characters are in. The length is known as soon as the head is complete, and it
    // counts the head as well.
    EXPECT_EQ(r.expectedLength(), static_cast<int>(f.size()));
    r.append(f.substr(6));
    EXPECT_EQ(readAll(r), std::vector<std::string>{"e:1;2;3;4;5"});
}

TEST(FrameReader, KeyZeroUsesTableZero)
{
    const std::string payload = m_VeskEncrypt::Cipher("gui:", "E", 0);
    frame::Reader r;
    // The head is written by hand: "07" for 3 + 4 characters, then "0" as the key.
    r.append("070" + payload);
    EXPECT_EQ(readAll(r), std::vector<std::string>{"gui:"});
}

TEST(FrameReader, AnyCuttingOfAStreamGivesTheSameTexts)
{
    // A fixed seed repeats the same texts and cuts in each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    std::vector<std::string> texts;
    std::string stream;
    for (int i = 0; i < 200; ++i) {
        std::string t = "d:" + std::to_string(i) + std::string(static_cast<size_t>(rng() % 300), 'x');
        texts.push_back(t);
        stream += frame::Encode(t, static_cast<int>(rng() % 79));
    }
    frame::Reader r;
    std::vector<std::string> got;
    for (size_t pos = 0; pos < stream.size();) {
        // Pieces have 1 to 700 characters and frames at most 307, so a cut may fall inside a head,
        // and one piece may bring several frames.
        const size_t n = std::min(stream.size() - pos, static_cast<size_t>(1 + rng() % 700));
        r.append(stream.substr(pos, n));
        pos += n;
        for (auto& t : readAll(r))
            got.push_back(t);
    }
    EXPECT_EQ(got, texts);
}

TEST(FrameReader, HeadsThatCannotBeTakenApartStopTheStream)
{
    const std::string good = frame::Encode("y:", 5);
    const std::string bad[] = {
        std::string("02") + "5",      // length below 3
        std::string("00") + "5",      // length 0
        std::string("05/") + "ab",    // key character below "0"
        std::string("05\x7f") + "ab", // key character above "~"
    };
    for (const std::string& head : bad) {
        frame::Reader r;
        r.append(head + good);
        frame::Reader::Status last;
        EXPECT_TRUE(readAll(r, &last).empty()) << head;
        EXPECT_EQ(last, frame::Reader::Status::BadStream) << head;
        r.append(good); // stays refused: nothing after a broken head is trusted
        EXPECT_TRUE(readAll(r, &last).empty());
        // reset drops the buffered characters along with the refusal, so exactly the one frame
        // appended next comes out.
        r.reset();
        r.append(good);
        EXPECT_EQ(readAll(r).size(), 1u);
    }
}
