/*
 * Enciphers frame text by swapping characters between a base alphabet and a keyed one, and writes
 * numbers as base-79 digits. The embedded key text is parsed once into a lookup map per key and
 * direction. The cipher calls all end in CipherCopyWith, which runs the bytes through a vector
 * form, the scalar loop or both; these must give identical results, because the two ends of a
 * connection may run on different processors. The number functions share no state with the cipher.
 * A wrong mode or direction, or too high a key, goes through fatal(), while bad key material
 * throws std::logic_error.
 */
#include "proto/VeskEncrypt.h"

#include <climits>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cmath>
#include <sstream>

extern const char kCipherTablesText[];

namespace m_VeskEncrypt {
namespace {

[[noreturn]] void throwStop(const FatalStop& stop)
{
    throw stop;
}

FatalHandler g_fatalHandler = nullptr; // set once by the program's entry

// The installed handler gets the first chance to end the program; without one the exception goes
// straight to the caller. Since this does not return, Cipher and Base79 can treat their arguments
// as checked after the call.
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

// Turns 186 hex digits into the 93 characters of one alphabet. The length check also keeps hex[i +
// 1] inside the text, because the required length is even. The pair "4A", for example, gives 4 *
// 16 + 10 = 74, the letter J.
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

// Printable ASCII has 95 characters; without the two quote marks 93 remain, which is AlphabetSize.
// A 93-character line from decodeHexLine with no repeat and no outsider therefore holds each of
// them exactly once, and that makes the substitution reversible.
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

void SetFatalHandler(FatalHandler handler)
{
    g_fatalHandler = handler;
}

const Tables& Tables::instance()
{
    // The first call builds the tables, and the language makes other threads wait for it. If the
    // constructor throws, the next call tries again.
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
            // Starting at -1 makes a line without a number fail the range check instead of filling
            // table 0.
            int k = -1;
            std::string hex;
            fields >> k >> hex;
            if (k < 0 || k >= TableCount)
                throw std::logic_error("cipher key material: table number out of range");
            tables_[static_cast<size_t>(k)] = decodeHexLine(hex);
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
        // Both maps start as the identity, so control characters, quote marks and bytes from 0x80
        // up pass through unchanged.
        for (int c = 0; c < 256; ++c) {
            enc[static_cast<size_t>(c)] = static_cast<unsigned char>(c);
            dec[static_cast<size_t>(c)] = static_cast<unsigned char>(c);
        }
        for (int p = 0; p < AlphabetSize; ++p) {
            const auto fromTable = static_cast<unsigned char>(t[static_cast<size_t>(p)]);
            const auto fromBase = static_cast<unsigned char>(base_[static_cast<size_t>(p)]);
            // Characters at the same position of the two alphabets form a pair. If position p
            // holds "A" in the table and "0" in the base, enc maps A to 0 and dec maps 0 back to
            // A.
            enc[fromTable] = fromBase;
            dec[fromBase] = fromTable;
        }
        // The vector forms load the 128-entry halves directly, so these copies must be made after
        // the pairs are filled in.
        for (size_t c = 0; c < 128; ++c) {
            encodeLow_[static_cast<size_t>(k)][c] = enc[c];
            decodeLow_[static_cast<size_t>(k)][c] = dec[c];
        }
    }
}

void InitTables()
{
    (void)Tables::instance();
}

namespace {

void substituteScalar(unsigned char* out, const unsigned char* in, size_t length,
                      const std::array<unsigned char, 256>& map)
{
    for (size_t i = 0; i < length; ++i)
        out[i] = map[in[i]];
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KELVIRA_HAVE_VECTOR_PATHS 1

// Sixty-four characters at a time: one two-register byte permutation looks up the low
// seven bits in the 128-entry half table, written only where the high bit is clear (the
// characters from 0x80 up keep their value, taken from the index register itself).
__attribute__((target("avx512f,avx512bw,avx512vbmi,bmi2"))) void
substituteVbmi(unsigned char* out, const unsigned char* in, size_t length, const unsigned char* half)
{
    const __m512i t0 = _mm512_loadu_si512(half);
    const __m512i t1 = _mm512_loadu_si512(half + 64);
    const __m512i highBit = _mm512_set1_epi8(static_cast<char>(0x80));
    size_t i = 0;
    for (; i + 64 <= length; i += 64) {
        const __m512i x = _mm512_loadu_si512(in + i);
        const __mmask64 low = _mm512_testn_epi8_mask(x, highBit);
        _mm512_storeu_si512(out + i, _mm512_mask2_permutex2var_epi8(t0, x, low, t1));
    }
    if (i < length) {
        // Between 1 and 63 characters are left here. The mask has one bit for each, so neither the
        // load nor the store touches memory past the end: a length of 70 leaves 6 characters and
        // the mask 0x3F.
        const __mmask64 tail = _bzhi_u64(~0ULL, static_cast<unsigned>(length - i));
        const __m512i x = _mm512_maskz_loadu_epi8(tail, in + i);
        const __mmask64 low = _mm512_testn_epi8_mask(x, highBit);
        _mm512_mask_storeu_epi8(out + i, tail, _mm512_mask2_permutex2var_epi8(t0, x, low, t1));
    }
}

// Thirty-two characters at a time: the low nibble indexes a sixteen-entry row with a byte
// shuffle, the high nibble picks which of the eight rows of the half table applies.
__attribute__((target("avx2"))) size_t substituteAvx2(unsigned char* out, const unsigned char* in,
                                                      size_t length, const unsigned char* half)
{
    __m256i row[8];
    // The byte shuffle works within each 16-byte lane, so a row must be present in both halves of
    // the register.
    for (int r = 0; r < 8; ++r)
        row[r] =
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(half + 16 * r)));
    const __m256i lowMask = _mm256_set1_epi8(0x0F);
    size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i lo = _mm256_and_si256(x, lowMask);
        // There is no byte-wise shift, so the 16-bit shift drags in bits of the neighbouring byte
        // and the mask removes them. The byte 0x4A gives hi 4 and lo 10, which is entry 4 * 16 +
        // 10 = 74. A high nibble of 8 or more matches no row and the byte stays as it was.
        const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(x, 4), lowMask);
        __m256i result = x;
        for (int r = 2; r < 8; ++r) { // rows 0 and 1 (control characters) never change
            const __m256i hit = _mm256_cmpeq_epi8(hi, _mm256_set1_epi8(static_cast<char>(r)));
            result = _mm256_blendv_epi8(result, _mm256_shuffle_epi8(row[r], lo), hit);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), result);
    }
    // The count is a multiple of 32; the caller must substitute the remaining 0 to 31 characters
    // itself.
    return i;
}

VectorPath vectorPath()
{
    // The processor is asked once and the answer kept, since this runs for every CipherCopy.
    static const VectorPath path = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw") &&
            __builtin_cpu_supports("bmi2"))
            return VectorPath::Vbmi;
        if (__builtin_cpu_supports("avx2"))
            return VectorPath::Avx2;
        return VectorPath::None;
    }();
    return path;
}
#endif

} // namespace

bool PathAvailable(VectorPath path)
{
#ifdef KELVIRA_HAVE_VECTOR_PATHS
    const VectorPath best = vectorPath();
    return path == VectorPath::None || path == best || (path == VectorPath::Avx2 && best == VectorPath::Vbmi);
#else
    return path == VectorPath::None;
#endif
}

// The caller must pass a path that PathAvailable accepts, as an unsupported one would run
// instructions the processor lacks, and a key that indexes a table, as it is not checked here.
// Target and source may be the same buffer because each block is read before it is written, but
// they must not overlap at an offset.
void CipherCopyWith(VectorPath path, char* target, const char* source, size_t length, bool encipher, int key)
{
    const Tables& t = Tables::instance();
    auto* out = reinterpret_cast<unsigned char*>(target);
    const auto* in = reinterpret_cast<const unsigned char*>(source);
    size_t done = 0;
#ifdef KELVIRA_HAVE_VECTOR_PATHS
    switch (path) {
    case VectorPath::Vbmi:
        substituteVbmi(out, in, length, t.lowHalf(key, encipher));
        return;
    case VectorPath::Avx2:
        done = substituteAvx2(out, in, length, t.lowHalf(key, encipher));
        break;
    case VectorPath::None:
        break;
    }
#else
    (void)path;
#endif
    // Finishes what the vector form left, or does everything when done is still 0. With 70
    // characters the Avx2 form handles 64 and this loop the last 6.
    substituteScalar(out + done, in + done, length - done, encipher ? t.encodeMap(key) : t.decodeMap(key));
}

void CipherCopy(char* target, const char* source, size_t length, bool encipher, int key)
{
#ifdef KELVIRA_HAVE_VECTOR_PATHS
    CipherCopyWith(vectorPath(), target, source, length, encipher, key);
#else
    CipherCopyWith(VectorPath::None, target, source, length, encipher, key);
#endif
}

void CipherInPlace(char* data, size_t length, bool encipher, int key)
{
    CipherCopy(data, data, length, encipher, key);
}

std::string Cipher(std::string_view text, std::string_view mode, int key)
{
    if (mode != "E" && mode != "D")
        fatal("ERRCIPH", FatalStop::Critical);
    if (key > MaxKey)
        fatal("MISUSE:" + std::to_string(key), FatalStop::Critical);
    if (key < 0)
        throw std::out_of_range("negative cipher key");
    std::string out(text);
    CipherInPlace(out.data(), out.size(), mode == "E", key);
    return out;
}

// Collects remainders from the lowest digit up, putting each in front. Zero and negative values
// give an empty text, which Base79 pads with zeros. In base 79 the value 79 gives "10".
std::string ToBase(long long value, std::string_view digits)
{
    const auto n = static_cast<long long>(digits.size());
    std::string out;
    // A single digit would leave value unchanged by the division and loop forever, and no digits
    // would divide by zero.
    if (n < 2)
        return out;
    while (value > 0) {
        out.insert(out.begin(), digits[static_cast<size_t>(value % n)]);
        value /= n;
    }
    return out;
}

// Adds up the digits from the right, taking a character's value as its code minus 48. In base 79,
// "10" gives 0 * 1 + 1 * 79 = 79; an empty text gives "0".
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
        // A character too large for the base is skipped and takes no place: the next one to its
        // left gets the same weight.
        if (value >= base)
            continue;
        if (placeOverflow) {
            if (value > 0)
                sum = LLONG_MAX;
            else if (value < 0)
                sum = LLONG_MIN;
            continue;
        }
        long long term = 0;
        if (__builtin_mul_overflow(value, place, &term) || __builtin_add_overflow(sum, term, &sum))
            sum = (value > 0) ? LLONG_MAX : LLONG_MIN;
        // An overflowing place does no harm until another digit needs it, so it is only noted
        // here. In base 79 the ninth power still fits and the tenth does not, so a nonzero
        // eleventh digit is the first to meet the flag.
        if (__builtin_mul_overflow(place, static_cast<long long>(base), &place))
            placeOverflow = true;
    }
    return std::to_string(sum);
}

long long FromBase79(std::string_view text)
{
    // The sum saturates within the range of long long, so this parse does not throw, even for
    // empty or very long texts.
    return std::stoll(FromBase(text, DigitBase));
}

std::string ToBase79(long long value)
{
    static constexpr char digits[] =
        "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
    // The digits are the consecutive characters from code 48 to 126, which is what lets FromBase
    // subtract 48 instead of searching. Their order must not change.
    static_assert(sizeof(digits) - 1 == DigitBase);
    return ToBase(value, std::string_view(digits, DigitBase));
}

// Only "TO" uses the width, and as a minimum: "79" with width 3 becomes "010", while a longer
// result is not cut.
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
        // Text that is no number, or one out of range, counts as 0 and so comes out as zeros up to
        // the width.
        number = 0;
    }
    std::string out = ToBase79(number);
    if (static_cast<int>(out.size()) < width)
        out.insert(out.begin(), static_cast<size_t>(width) - out.size(), '0');
    return out;
}

int KeyFromUniform(double u)
{
    // The result runs from 1 to 78, so key 0 is never chosen: u = 0 gives 1, u = 0.5 gives 39 + 1
    // = 40, and u just below 1 gives 77 + 1 = 78.
    return static_cast<int>(std::floor(u * MaxKey)) + 1;
}

} // namespace m_VeskEncrypt
