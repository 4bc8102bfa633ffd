/*
 * Substitutes bytes through keyed tables and converts numbers to and from base-79 text. The tables
 * are built once, on first use, from the key text linked into the program, and are only read
 * afterwards; Cipher checks mode and key, then CipherInPlace replaces each byte. Misuse goes
 * through fatal, which gives the registered handler a chance to act before it throws, while bad
 * key material throws std::logic_error.
 */
#include "net/VeskEncrypt.h"

#include <climits>
#include <cmath>
#include <sstream>

// Holds one record per line, "base" with a hex string or "table" with a number and a hex string;
// empty lines and lines starting with # are skipped.
extern const char kCipherTablesText[];

namespace m_VeskEncrypt {
namespace {

[[noreturn]] void throwStop(const FatalStop& stop)
{
    throw stop;
}

FatalHandler g_fatalHandler = nullptr; // set once by the program's entry

[[noreturn]] void fatal(const std::string& text, FatalStop::Icon icon)
{
    FatalStop stop(text, icon);
    if (g_fatalHandler)
        g_fatalHandler(stop);
    throwStop(stop); // a handler that returns still must not let the caller go on
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Two hex digits make one character: "41" gives 4 * 16 + 1 = 65, the letter A.
std::string decodeHexLine(const std::string& hex)
{
    if (hex.size() != AlphabetSize * 2)
        throw std::logic_error("cipher key material: line of wrong length");
    std::string out;
    out.reserve(AlphabetSize);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexValue(hex[i]);
        const int lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0)
            throw std::logic_error("cipher key material: bad hex digit");
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

// Accepts printable ASCII without either quote mark and without repeats; a repeated character
// would make two positions compete for one map entry.
void checkAlphabet(const std::string& s)
{
    std::array<bool, 256> seen{};
    for (unsigned char c : s) {
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\'' || seen[c])
            throw std::logic_error("cipher key material: not a permutation of the alphabet");
        seen[c] = true;
    }
}

} // namespace

// Setting null goes back to throwing without a handler call.
void SetFatalHandler(FatalHandler handler)
{
    g_fatalHandler = handler;
}

const Tables& Tables::instance()
{
    // The language runs this initialisation once even if threads race; if the constructor throws,
    // the next call tries again.
    static const Tables tables;
    return tables;
}

Tables::Tables()
{
    std::istringstream in(kCipherTablesText);
    std::string line;
    std::array<bool, TableCount> have{};
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "base") {
            std::string hex;
            fields >> hex;
            base_ = decodeHexLine(hex);
        } else if (word == "table") {
            int k = -1;
            std::string hex;
            fields >> k >> hex;
            if (k < 0 || k >= TableCount)
                throw std::logic_error("cipher key material: table number out of range");
            tables_[static_cast<size_t>(k)] = decodeHexLine(hex);
            // A table number given twice passes, and the later line replaces the earlier one.
            have[static_cast<size_t>(k)] = true;
        }
    }
    checkAlphabet(base_);
    for (int k = 0; k < TableCount; ++k) {
        if (!have[static_cast<size_t>(k)])
            throw std::logic_error("cipher key material: table missing");
        const std::string& t = tables_[static_cast<size_t>(k)];
        checkAlphabet(t);
        auto& enc = encode_[static_cast<size_t>(k)];
        auto& dec = decode_[static_cast<size_t>(k)];
        // Both maps start as identity, so bytes outside the alphabet, such as control characters
        // and quote marks, pass through unchanged.
        for (int c = 0; c < 256; ++c) {
            enc[static_cast<size_t>(c)] = static_cast<unsigned char>(c);
            dec[static_cast<size_t>(c)] = static_cast<unsigned char>(c);
        }
        // Position links the two alphabets: where the table has Q and the base has A, enciphering
        // turns Q into A and deciphering turns A back into Q.
        for (int p = 0; p < AlphabetSize; ++p) {
            const auto fromTable = static_cast<unsigned char>(t[static_cast<size_t>(p)]);
            const auto fromBase = static_cast<unsigned char>(base_[static_cast<size_t>(p)]);
            enc[fromTable] = fromBase;
            dec[fromBase] = fromTable;
        }
    }
}

// Calling this early makes bad key material throw here instead of at the first message.
void InitTables()
{
    (void)Tables::instance();
}

void CipherInPlace(char* data, size_t length, bool encipher, int key)
{
    const Tables& t = Tables::instance();
    const auto& map = encipher ? t.encodeMap(key) : t.decodeMap(key);
    // Read as unsigned, since a byte above 127 could otherwise become a negative index.
    auto* p = reinterpret_cast<unsigned char*>(data);
    for (size_t i = 0; i < length; ++i)
        p[i] = map[p[i]];
}

std::string Cipher(std::string_view text, std::string_view mode, int key)
{
    if (mode != "E" && mode != "D")
        fatal("ERRCIPH", FatalStop::Critical);
    if (key > MaxKey)
        fatal("MISUSE:" + std::to_string(key), FatalStop::Critical);
    // A negative key throws directly and does not reach the fatal handler.
    if (key < 0)
        throw std::out_of_range("negative cipher key");
    std::string out(text);
    CipherInPlace(out.data(), out.size(), mode == "E", key);
    return out;
}

// Zero and negative values give an empty string, as does a digit set with fewer than two
// characters; Base79 relies on its padding to show a zero.
std::string ToBase(long long value, std::string_view digits)
{
    const auto n = static_cast<long long>(digits.size());
    std::string out;
    if (n < 2)
        return out;
    // Remainders come out lowest digit first, so each goes in front: 80 in base 79 leaves 1, then
    // 1, giving "11".
    while (value > 0) {
        out.insert(out.begin(), digits[static_cast<size_t>(value % n)]);
        value /= n;
    }
    return out;
}

std::string FromBase(std::string_view text, int base)
{
    size_t start = 0;
    while (start < text.size() && text[start] == '0')
        ++start;
    // On absurdly long digit texts the sum saturates instead of overflowing.
    long long sum = 0;
    long long place = 1;
    bool placeOverflow = false;
    for (size_t i = text.size(); i > start; --i) {
        const long long value = static_cast<unsigned char>(text[i - 1]) - 48;
        // A character too large for the base is skipped without using up a place: in base 10,
        // "1:2" reads as 12.
        if (value >= base)
            continue;
        // The next place no longer fits in a long long, so a non-zero digit here can only push the
        // sum to a limit. In base 79 this starts at the eleventh counted digit, because 79^10
        // exceeds LLONG_MAX.
        if (placeOverflow) {
            if (value > 0)
                sum = LLONG_MAX;
            else if (value < 0)
                sum = LLONG_MIN;
            continue;
        }
        long long term = 0;
        // On overflow the builtins leave a wrapped result, so the sum must be overwritten with the
        // limit.
        if (__builtin_mul_overflow(value, place, &term) || __builtin_add_overflow(sum, term, &sum))
            sum = (value > 0) ? LLONG_MAX : LLONG_MIN;
        if (__builtin_mul_overflow(place, static_cast<long long>(base), &place))
            placeOverflow = true;
    }
    return std::to_string(sum);
}

long long FromBase79(std::string_view text)
{
    // The decimal text always parses, because FromBase saturates within long long and returns "0"
    // for empty text.
    return std::stoll(FromBase(text, DigitBase));
}

std::string ToBase79(long long value)
{
    // The digits run without a gap from '0' (48) to '~' (126), which is why FromBase can get a
    // digit's value by subtracting 48.
    static constexpr char digits[] =
        "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
    static_assert(sizeof(digits) - 1 == DigitBase);
    return ToBase(value, std::string_view(digits, DigitBase));
}

// "FR" gives decimal text and ignores width; "TO" gives base-79 digits with at least width
// characters.
std::string Base79(std::string_view direction, std::string_view value, int width)
{
    if (direction == "FR")
        return FromBase(value, DigitBase);
    if (direction != "TO")
        fatal("ERROR base79", FatalStop::NoIcon);
    long long number = 0;
    try {
        number = std::stoll(std::string(value));
    } catch (const std::exception&) {
        // Text that is no number, or one too large for long long, is converted as 0.
        number = 0;
    }
    std::string out = ToBase79(number);
    // With width 3, 80 becomes "011"; a longer result is not cut. The signed comparison means a
    // negative width adds nothing.
    if (static_cast<int>(out.size()) < width)
        out.insert(out.begin(), static_cast<size_t>(width) - out.size(), '0');
    return out;
}

// Expects u in [0, 1), which yields keys from 1 to MaxKey, never 0; a u of exactly 1 would give
// MaxKey + 1, which Cipher refuses.
int KeyFromUniform(double u)
{
    return static_cast<int>(std::floor(u * MaxKey)) + 1;
}

} // namespace m_VeskEncrypt
