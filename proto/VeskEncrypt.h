#pragma once
// Frame cipher (keyed character substitution) and base-79 number coding.
// Plain C++: the client and the server link the same code and the same key material.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace m_VeskEncrypt {

constexpr int AlphabetSize = 93;
constexpr int TableCount = 80;
constexpr int MaxKey = 78;    // keys above this are refused
constexpr int DigitBase = 79; // digits "0" (value 0) to "~" (value 78)

// One of the three fatal stops. The program shows the text in a plain box titled with
// the program's title and ends; a test or the server sees this exception instead.
struct FatalStop : std::runtime_error
{
    enum Icon
    {
        NoIcon = 0,
        Critical = 16
    };
    FatalStop(const std::string& text, Icon i) : std::runtime_error(text), icon(i) {}
    Icon icon;
};

// What a fatal stop does. The default throws FatalStop; the client's entry installs a
// handler that shows the box and ends the process. Set once at start-up.
using FatalHandler = void (*)(const FatalStop&);
void SetFatalHandler(FatalHandler handler);

// The substitution tables, built once from the embedded key material. Immutable afterwards.
class Tables
{
  public:
    static const Tables& instance();

    const std::string& base() const { return base_; }
    const std::string& table(int k) const { return tables_[static_cast<size_t>(k)]; }

    // encode_[k][c]: the character that c (looked up in table k) becomes in the base alphabet.
    // decode_[k][c]: the character that c (looked up in the base alphabet) becomes in table k.
    const std::array<unsigned char, 256>& encodeMap(int k) const { return encode_[static_cast<size_t>(k)]; }
    const std::array<unsigned char, 256>& decodeMap(int k) const { return decode_[static_cast<size_t>(k)]; }

    // The first half of a map (characters 0x00 to 0x7F), for the vector forms of the
    // substitution; characters from 0x80 up always keep their value.
    const unsigned char* lowHalf(int k, bool encipher) const
    {
        return (encipher ? encodeLow_ : decodeLow_)[static_cast<size_t>(k)].data();
    }

  private:
    Tables();
    std::string base_;
    std::array<std::string, TableCount> tables_;
    std::array<std::array<unsigned char, 256>, TableCount> encode_{};
    std::array<std::array<unsigned char, 256>, TableCount> decode_{};
    alignas(64) std::array<std::array<unsigned char, 128>, TableCount> encodeLow_{};
    alignas(64) std::array<std::array<unsigned char, 128>, TableCount> decodeLow_{};
};

// Seeds nothing global (each program keeps its own random source) and makes sure the
// tables are built before the first frame.
void InitTables();

// mode "E" enciphers, "D" deciphers; characters outside the base alphabet pass unchanged.
// A mode other than "E"/"D" or a key above 78 is a fatal stop; a negative key throws
// std::out_of_range to the caller.
std::string Cipher(std::string_view text, std::string_view mode, int key);

// In-place form of Cipher for the frame code (key already checked to be 0..78).
void CipherInPlace(char* data, size_t length, bool encipher, int key);
// The ways the substitution can run; the fastest one the processor has is used.
enum class VectorPath
{
    None,
    Avx2,
    Vbmi
};
bool PathAvailable(VectorPath path);
void CipherCopyWith(VectorPath path, char* target, const char* source, size_t length, bool encipher, int key);

// Copying form: writes the substituted characters of source to target (which may be source).
void CipherCopy(char* target, const char* source, size_t length, bool encipher, int key);

// direction "FR": base-79 digits -> decimal text; "TO": decimal text -> digits padded to width.
// Another direction is a fatal stop.
std::string Base79(std::string_view direction, std::string_view value, int width);

std::string ToBase(long long value, std::string_view digits);
std::string FromBase(std::string_view text, int base);

// Numeric shortcuts used by the frame code and the message fields.
long long FromBase79(std::string_view text);
std::string ToBase79(long long value);

// Key choice: whole part of (u * 78) + 1 for u uniform in [0, 1).
int KeyFromUniform(double u);

} // namespace m_VeskEncrypt
