// kelvira-signupdate: makes the operator's update signing key and signs update downloads.
//
//   kelvira-signupdate keygen SECRET_KEY_FILE        new key pair; prints the public key
//   kelvira-signupdate pubkey SECRET_KEY_FILE        prints the public key of a secret key
//   kelvira-signupdate sign SECRET_KEY_FILE FILE     writes FILE.sig next to FILE
//   kelvira-signupdate verify PUBLIC_KEY FILE        checks FILE against FILE.sig
//
// The secret key file holds 128 hex digits and is created readable by its owner only.
#include "UpdateSignature.h"

#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int usage()
{
    std::cerr << "usage: kelvira-signupdate keygen SECRET_KEY_FILE\n"
                 "       kelvira-signupdate pubkey SECRET_KEY_FILE\n"
                 "       kelvira-signupdate sign SECRET_KEY_FILE FILE\n"
                 "       kelvira-signupdate verify PUBLIC_KEY_HEX FILE\n";
    return 2;
}

// Loads the whole file into memory in binary mode, so the bytes that get signed or checked are
// exactly those on disk. An empty file gives an empty vector, not nullopt.
std::optional<std::vector<unsigned char>> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return data;
}

std::optional<updsig::SecretKey> readSecretKey(const std::string& path)
{
    const auto file = readFile(path);
    if (!file) {
        std::cerr << "cannot read " << path << "\n";
        return std::nullopt;
    }
    const std::string text(file->begin(), file->end());
    // FromHex drops surrounding white space, so the newline that keygen writes after the 128
    // digits does no harm here.
    auto key = updsig::FromHex<updsig::SecretKeyBytes>(text);
    if (!key)
        std::cerr << path << " is not a secret key (128 hex digits)\n";
    return key;
}

// Creates a new file readable by its owner only; never overwrites.
bool writeNewPrivateFile(const std::string& path, const std::string& text)
{
    // O_EXCL makes the call fail when the name already exists, so an existing key is never
    // replaced. The mode is applied at creation, so at no moment can group or others open the
    // file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        std::cerr << "cannot create " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    // A short write counts as failure. For a secret key the text is 129 bytes: 128 digits and the
    // newline.
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close stands first in the condition so the descriptor is released even when the write
    // failed.
    return ::close(fd) == 0 && ok;
}

int keygen(const std::string& secretPath)
{
    updsig::PublicKey pk{};
    updsig::SecretKey sk{};
    if (!updsig::GenerateKeyPair(pk, sk))
        return 1;
    const bool written = writeNewPrivateFile(secretPath, updsig::ToHex(sk) + "\n");
    // The key is wiped before the result of the write is looked at, so both ways out leave the
    // array cleared.
    sodium_memzero(sk.data(), sk.size());
    if (!written)
        return 1;
    // The public key is printed only once the secret key is stored, so nobody is handed a public
    // key whose secret half was lost.
    std::cout << updsig::ToHex(pk) << "\n";
    return 0;
}

int pubkey(const std::string& secretPath)
{
    // Not const, because the key is wiped in place after use.
    auto sk = readSecretKey(secretPath);
    if (!sk)
        return 1;
    std::cout << updsig::ToHex(updsig::PublicKeyOf(*sk)) << "\n";
    sodium_memzero(sk->data(), sk->size());
    return 0;
}

int sign(const std::string& secretPath, const std::string& filePath)
{
    auto sk = readSecretKey(secretPath);
    if (!sk)
        return 1;
    const auto data = readFile(filePath);
    if (!data) {
        std::cerr << "cannot read " << filePath << "\n";
        return 1;
    }
    // The signature covers the whole file content. The secret key is needed for this one call only
    // and is wiped right after it.
    const updsig::Signature sig = updsig::Sign(*data, *sk);
    sodium_memzero(sk->data(), sk->size());
    const std::string sigPath = filePath + ".sig";
    std::ofstream out(sigPath, std::ios::binary | std::ios::trunc);
    out << updsig::ToHex(sig) << "\n";
    // Closing flushes the buffer, so the test that follows also sees errors that appear only when
    // the data reaches the disk.
    out.close();
    if (!out) {
        std::cerr << "cannot write " << sigPath << "\n";
        return 1;
    }
    std::cout << sigPath << "\n";
    return 0;
}

// Returns 0 only for an accepted file, 2 for a malformed key argument, and 1 when a file cannot be
// read or the check refuses it.
int verify(const std::string& publicHex, const std::string& filePath)
{
    const auto pk = updsig::ParsePublicKey(publicHex);
    if (!pk) {
        std::cerr << "the public key must be 64 hex digits\n";
        return 2;
    }
    const auto data = readFile(filePath);
    const auto sig = readFile(filePath + ".sig");
    if (!data || !sig) {
        std::cerr << "cannot read " << filePath << " or its .sig\n";
        return 1;
    }
    // The file's own size serves as the announced size, so the size test can refuse only an empty
    // file here, and the signature decides the rest.
    const updsig::Verdict verdict =
        updsig::CheckDownload(*data, static_cast<std::int64_t>(data->size()), *sig, pk);
    std::cout << updsig::VerdictText(verdict) << "\n";
    return verdict == updsig::Verdict::Accepted ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // sodium_init returns 0 the first time and 1 when the library is already set up, so only a
    // negative value is a failure.
    if (sodium_init() < 0) {
        std::cerr << "libsodium cannot start\n";
        return 1;
    }
    // The program name is left out, so the counts below cover the command word and its operands:
    // sign with two files makes 3.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "keygen")
        return keygen(args[1]);
    if (args.size() == 2 && args[0] == "pubkey")
        return pubkey(args[1]);
    if (args.size() == 3 && args[0] == "sign")
        return sign(args[1], args[2]);
    if (args.size() == 3 && args[0] == "verify")
        return verify(args[1], args[2]);
    // An unknown command and a known one with the wrong number of operands both end here.
    return usage();
}
