#pragma once
// Ed25519 signatures of update downloads (libsodium). A signature file holds the 64-byte
// detached signature of the whole download, as 128 hex digits (surrounding white space
// allowed) or as the 64 raw bytes.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace updsig {

constexpr std::size_t PublicKeyBytes = 32;
constexpr std::size_t SecretKeyBytes = 64;
constexpr std::size_t SignatureBytes = 64;

using PublicKey = std::array<unsigned char, PublicKeyBytes>;
using SecretKey = std::array<unsigned char, SecretKeyBytes>;
using Signature = std::array<unsigned char, SignatureBytes>;
using Bytes = std::span<const unsigned char>;

enum class Verdict
{
    Accepted,
    NoKey,            // no public key was built in: every download is refused
    SizeMismatch,     // the download does not have the announced size
    BadSignatureFile, // the signature file is neither 128 hex digits nor 64 bytes
    BadSignature,     // the signature does not match the download and the key
};

// Exactly 2*N hex digits (white space around them allowed) into N bytes.
template <std::size_t N> std::optional<std::array<unsigned char, N>> FromHex(std::string_view text);
std::string ToHex(Bytes bytes);

std::optional<PublicKey> ParsePublicKey(std::string_view hex);
std::optional<Signature> ParseSignatureFile(Bytes file);

// The gate in front of every install: size first, then the signature.
Verdict CheckDownload(Bytes data, std::int64_t expectedSize, Bytes signatureFile,
                      const std::optional<PublicKey>& key);

// What an operator's tool needs.
bool GenerateKeyPair(PublicKey& publicKey, SecretKey& secretKey);
PublicKey PublicKeyOf(const SecretKey& secretKey);
Signature Sign(Bytes data, const SecretKey& secretKey);

const char* VerdictText(Verdict verdict);

} // namespace updsig
