/*
 * Checks update downloads against a public key, and makes the keys and signatures for them,
 * through libsodium. CheckDownload is the path an update takes: key, size, signature format, then
 * the signature itself, stopping at the first that fails. The hex helpers carry keys and
 * signatures between text and fixed-size arrays.
 */
#include "UpdateSignature.h"

#include <sodium.h>

#include <cctype>

namespace updsig {

namespace {

bool ready()
{
    // The static makes the library start once, on first use. A result of 1, already started,
    // counts as success.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

} // namespace

template <std::size_t N> std::optional<std::array<unsigned char, N>> FromHex(std::string_view text)
{
    text = trimmed(text);
    // Checked before decoding, so a 32-byte key needs exactly 64 digits once the outer white space
    // is gone.
    if (text.size() != 2 * N)
        return std::nullopt;
    std::array<unsigned char, N> out{};
    std::size_t length = 0;
    const char* end = nullptr;
    // With an end pointer given, sodium_hex2bin stops at the first character that is not a digit
    // and can still return success. The length and end tests are what refuse such text.
    if (sodium_hex2bin(out.data(), N, text.data(), text.size(), nullptr, &length, &end) != 0 || length != N ||
        end != text.data() + text.size())
        return std::nullopt;
    return out;
}

template std::optional<std::array<unsigned char, PublicKeyBytes>> FromHex<PublicKeyBytes>(std::string_view);
// Secret keys and signatures are both 64 bytes, so this one instantiation serves
// FromHex<SecretKeyBytes> too.
template std::optional<std::array<unsigned char, SignatureBytes>> FromHex<SignatureBytes>(std::string_view);

std::string ToHex(Bytes bytes)
{
    // sodium_bin2hex also writes a closing zero, so 32 bytes need room for 65 characters, and
    // pop_back leaves 64.
    std::string out(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes.data(), bytes.size());
    out.pop_back();
    return out;
}

std::optional<PublicKey> ParsePublicKey(std::string_view hex)
{
    return FromHex<PublicKeyBytes>(hex);
}

std::optional<Signature> ParseSignatureFile(Bytes file)
{
    // Size alone tells the two forms apart: hex text has at least 128 characters, so 64 bytes can
    // only be the raw form.
    if (file.size() == SignatureBytes) {
        Signature raw{};
        std::copy(file.begin(), file.end(), raw.begin());
        return raw;
    }
    return FromHex<SignatureBytes>(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

Verdict CheckDownload(Bytes data, std::int64_t expectedSize, Bytes signatureFile,
                      const std::optional<PublicKey>& key)
{
    if (!key)
        return Verdict::NoKey;
    // Zero and negative sizes are refused first, which also keeps the cast to unsigned from
    // turning -1 into a huge number.
    if (expectedSize <= 0 || static_cast<std::uint64_t>(expectedSize) != data.size())
        return Verdict::SizeMismatch;
    const auto signature = ParseSignatureFile(signatureFile);
    if (!signature)
        return Verdict::BadSignatureFile;
    // If the library cannot start, nothing can be verified, so the download is refused.
    if (!ready())
        return Verdict::BadSignature;
    const int rc = crypto_sign_verify_detached(signature->data(), data.data(), data.size(), key->data());
    return rc == 0 ? Verdict::Accepted : Verdict::BadSignature;
}

bool GenerateKeyPair(PublicKey& publicKey, SecretKey& secretKey)
{
    return ready() && crypto_sign_keypair(publicKey.data(), secretKey.data()) == 0;
}

PublicKey PublicKeyOf(const SecretKey& secretKey)
{
    PublicKey pk{};
    // A libsodium secret key carries its public key in its last 32 bytes, so this copies it out
    // and computes nothing.
    crypto_sign_ed25519_sk_to_pk(pk.data(), secretKey.data());
    return pk;
}

Signature Sign(Bytes data, const SecretKey& secretKey)
{
    Signature sig{};
    if (ready())
        crypto_sign_detached(sig.data(), nullptr, data.data(), data.size(), secretKey.data());
    return sig;
}

const char* VerdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Accepted:
        return "accepted";
    case Verdict::NoKey:
        return "no update signing key is built in (KELVIRA_UPDATE_PUBKEY); every download is refused";
    case Verdict::SizeMismatch:
        return "the download does not have the announced size";
    case Verdict::BadSignatureFile:
        return "the signature file is malformed";
    case Verdict::BadSignature:
        return "the signature does not match the download";
    }
    return "unknown";
}

} // namespace updsig
