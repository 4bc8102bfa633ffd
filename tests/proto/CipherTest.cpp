/*
 * Checks a cipher that swaps each byte through a table chosen by key, along with the base 79
 * numbers and the key choice beside it. The first tests go through Cipher and look at its
 * properties: the round trip, the bytes it leaves alone and the arguments it refuses. The table
 * test fixes which way encodeMap runs, and a later test takes the maps as its yardstick for
 * CipherCopyWith. The last test measures the vector paths against the plain loop, which needs no
 * table knowledge.
 */
#include "proto/VeskEncrypt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

using namespace m_VeskEncrypt;

namespace {
std::string allBytes()
{
    std::string s;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int c = 0; c < 256; ++c)
        s.push_back(static_cast<char>(c));
    return s;
}
} // namespace

TEST(Cipher, DecipherUndoesEncipherForEveryKey)
{
    const std::string text = allBytes() + "i:budi;rahasia;36;00-11-22;kelvira";
    for (int key = 0; key <= MaxKey; ++key) {
        const std::string enc = Cipher(text, "E", key);
        // One byte in gives one byte out, even for NUL and bytes above 127.
        ASSERT_EQ(enc.size(), text.size());
        EXPECT_EQ(Cipher(enc, "D", key), text) << "key " << key;
    }
}

TEST(Cipher, EnciphersPrintableTextIntoOtherCharacters)
{
    const std::string text = "a:500";
    int changed = 0;
    for (int key = 1; key <= MaxKey; ++key)
        changed += Cipher(text, "E", key) != text;
    // Each key that alters the text adds 1. The bound leaves room for a few keys that map these
    // five characters to themselves.
    EXPECT_GT(changed, 70);
}

TEST(Cipher, CharactersOutsideTheAlphabetPassUnchanged)
{
    const std::string outside = "\r\n\"'\x01\x7f\x80\xff";
    for (int key : {0, 1, 40, 78}) {
        EXPECT_EQ(Cipher(outside, "E", key), outside);
        EXPECT_EQ(Cipher(outside, "D", key), outside);
    }
}

TEST(Cipher, TablePairsWithTheBaseAlphabetByPosition)
{
    const Tables& t = Tables::instance();
    ASSERT_EQ(t.base().size(), 93u);
    // Position p of table k enciphers ("E") to position p of the base alphabet.
    for (int k : {0, 17, 78, 79}) {
        // Table 79 is checked as well, although Cipher refuses it as a key.
        const std::string& table = t.table(k);
        ASSERT_EQ(table.size(), 93u);
        for (size_t p = 0; p < table.size(); ++p) {
            // The casts keep a char above 127 from becoming a negative index where char is signed.
            ASSERT_EQ(t.encodeMap(k)[static_cast<unsigned char>(table[p])],
                      static_cast<unsigned char>(t.base()[p]));
        }
    }
}

TEST(Cipher, FatalStops)
{
    try {
        Cipher("x", "X", 1);
        FAIL() << "no stop";
    } catch (const FatalStop& s) {
        EXPECT_STREQ(s.what(), "ERRCIPH");
        EXPECT_EQ(s.icon, FatalStop::Critical);
    }
    try {
        Cipher("x", "E", 79); // table 79 exists but is never selected
        FAIL() << "no stop";
    } catch (const FatalStop& s) {
        EXPECT_STREQ(s.what(), "MISUSE:79");
        EXPECT_EQ(s.icon, FatalStop::Critical);
    }
    try {
        Base79("XX", "1", 0);
        FAIL() << "no stop";
    } catch (const FatalStop& s) {
        EXPECT_STREQ(s.what(), "ERROR base79");
        EXPECT_EQ(s.icon, FatalStop::NoIcon);
    }
    // A negative key ends in a different exception type from the unused key 79 above.
    EXPECT_THROW(Cipher("x", "D", -1), std::out_of_range);
}

TEST(Base79, Examples)
{
    struct Case
    {
        const char* direction;
        const char* value;
        int width;
        const char* expected;
    };
    // A digit's value is its character code less that of "0", so "F" is 70 - 48 = 22 and "~" is
    // 126 - 48 = 78. Hence "~~" is 78 * 79 + 78 = 6240. Width pads with zeros on the left, and
    // without it zero is written as an empty text. The "1\x7f" literal is split because the hex
    // escape would otherwise take in the following 0.
    const Case cases[] = {
        {"TO", "3", 0, "3"},
        {"TO", "78", 0, "~"},
        {"TO", "79", 0, "10"},
        {"TO", "6240", 0, "~~"},
        {"TO", "6241", 0, "100"},
        {"TO", "0", 0, ""},
        {"TO", "5", 2, "05"},
        {"FR", "0F", 0, "22"},
        {"FR", "~~", 0, "6240"},
        {"FR", "00", 0, "0"},
        {"FR", "", 0, "0"},
        {"FR", "100", 0, "6241"},
        {"FR",
         "1\x7f"
         "0",
         0, "79"},             // a character of value 79 or more is skipped, place not advanced
        {"FR", "1/", 0, "78"}, // "/" is -1: 79 - 1
        {"FR", "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", 0, "9223372036854775807"}, // saturates
    };
    for (const Case& c : cases)
        EXPECT_EQ(Base79(c.direction, c.value, c.width), c.expected) << c.direction << " " << c.value;
}

TEST(KeyChoice, CoversOneTo78)
{
    // The three results fit 1 + floor(78 * u): 0.5 gives 1 + 39 = 40. Key 0 is valid for Cipher
    // but is not drawn here.
    EXPECT_EQ(KeyFromUniform(0.0), 1);
    EXPECT_EQ(KeyFromUniform(0.5), 40);
    EXPECT_EQ(KeyFromUniform(0.9999999), 78);
}

TEST(Cipher, LongTextsMatchTheCharacterTable)
{
    // Long texts take the vector path; every character must still follow its table.
    std::string text;
    // 131 is odd, so the sequence visits all 256 byte values before it repeats.
    for (int i = 0; i < 1000; ++i)
        text.push_back(static_cast<char>((i * 131 + 7) % 256));
    const Tables& t = Tables::instance();
    for (VectorPath path : {VectorPath::None, VectorPath::Avx2, VectorPath::Vbmi}) {
        if (!PathAvailable(path))
            continue;
        for (int key : {0, 1, 39, 78}) {
            for (bool encipher : {true, false}) {
                // The lengths sit around the register widths: 31 is one short of 32 bytes, 64
                // fills a 64-byte register and 65 leaves a single byte for the tail.
                for (size_t length : {size_t{0}, size_t{31}, size_t{64}, size_t{65}, text.size()}) {
                    std::string got(length, '\0');
                    CipherCopyWith(path, got.data(), text.data(), length, encipher, key);
                    const auto& map = encipher ? t.encodeMap(key) : t.decodeMap(key);
                    for (size_t i = 0; i < length; ++i)
                        ASSERT_EQ(static_cast<unsigned char>(got[i]),
                                  map[static_cast<unsigned char>(text[i])])
                            << "path " << static_cast<int>(path) << " key " << key << " at " << i;
                }
            }
        }
    }
}

// Random bytes at odd offsets and lengths, copied and in place: every path gives the bytes of
// the plain loop (a path the processor lacks is reported and left out).
TEST(Cipher, EveryPathGivesThePlainLoopsBytesOnRandomInput)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(33);
    std::string text(9000, '\0');
    for (char& c : text)
        c = static_cast<char>(rng());
    for (VectorPath path : {VectorPath::Avx2, VectorPath::Vbmi}) {
        if (!PathAvailable(path)) {
            std::printf("vector path %d not on this processor: not compared\n", static_cast<int>(path));
            continue;
        }
        for (int round = 0; round < 300; ++round) {
            const size_t offset = rng() % 70;
            // Keeps offset + length below the size of the text, so the read stays inside it. A
            // length of 0 can occur.
            const size_t length = rng() % (text.size() - offset);
            const int key = static_cast<int>(rng() % 79);
            const bool encipher = rng() % 2 == 0;
            std::string plain(length, '\0'), wide(length, '\0');
            CipherCopyWith(VectorPath::None, plain.data(), text.data() + offset, length, encipher, key);
            CipherCopyWith(path, wide.data(), text.data() + offset, length, encipher, key);
            ASSERT_EQ(wide, plain) << "path " << static_cast<int>(path) << " round " << round;
            // Source and destination are the same buffer here, so a path that read a byte again
            // after writing it would encipher it twice and differ.
            std::string inPlace = text.substr(offset, length);
            CipherCopyWith(path, inPlace.data(), inPlace.data(), length, encipher, key);
            ASSERT_EQ(inPlace, plain) << "in place, path " << static_cast<int>(path) << " round " << round;
        }
    }
}
