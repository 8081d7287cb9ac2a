/*
 * Checks Ed25519 signatures through OpenSSL, over bytes in memory or over a whole file, and
 * decodes base64 strictly. The file check maps the file read-only and passes the mapped bytes to
 * the in-memory check, so both give their verdict in one place. Failures such as a wrong length,
 * an unreadable file or an OpenSSL error come back as a plain false, the same as a signature that
 * does not match.
 */
#include "updater/core/Signature.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace tessaly::updater {

namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// A read-only mapping of a whole file (Ed25519 signs the message in one piece).
class MappedFile {
public:
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link. A
    // directory can be opened for reading, so S_ISREG is what turns it away.
    explicit MappedFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            size_ = static_cast<std::size_t>(st.st_size);
            // mmap refuses a length of zero, so an empty file is marked readable without a
            // mapping.
            if (size_ == 0) {
                readable_ = true;
            } else {
                void* data = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
                if (data != MAP_FAILED) {
                    data_ = data;
                    readable_ = true;
                }
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (data_) ::munmap(data_, size_);
    }
    // A copy would unmap the same pages a second time.
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool readable() const { return readable_; }
    // The view is valid while this object lives. It is empty both for an empty file and for one
    // that failed to open, so callers ask readable() first.
    std::string_view contents() const {
        return data_ ? std::string_view(static_cast<const char*>(data_), size_) : std::string_view();
    }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
    bool readable_ = false;
};

constexpr int kBitsPerSymbol = 6;
constexpr std::size_t kSymbolsPerGroup = 4;
constexpr std::size_t kMaxPadding = 2;

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

bool verifySignature(std::string_view data, std::string_view signature, std::string_view publicKey) {
    if (signature.size() != kEd25519SignatureBytes || publicKey.size() != kEd25519PublicKeyBytes) return false;
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.data()), publicKey.size()));
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    if (!key || !context) return false;
    // The digest argument is null because Ed25519 does its own hashing; OpenSSL rejects a named
    // digest here.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // Returns 1 for a match, 0 for a mismatch and may return other values on errors, so the result
    // is compared with 1.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

bool verifyFileSignature(const std::string& path, std::string_view signature, std::string_view publicKey) {
    MappedFile file(path);
    return file.readable() && verifySignature(file.contents(), signature, publicKey);
}

std::optional<std::string> decodeBase64(std::string_view text) {
    std::string decoded;
    unsigned bits = 0;
    int bitCount = 0;
    std::size_t symbols = 0, padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        const int value = base64Value(c);
        if (value < 0 || padding > 0) return std::nullopt;  // a letter after the padding
        // Old bits drift off the top of the unsigned value; the lowest bitCount bits are the ones
        // still to be written.
        bits = (bits << kBitsPerSymbol) | static_cast<unsigned>(value);
        bitCount += kBitsPerSymbol;
        ++symbols;
        // "QUI=" gives 6, then 12 bits: one byte goes out and 4 stay; the third letter makes 10,
        // so a second byte goes out and 2 stay.
        if (bitCount >= 8) {
            bitCount -= 8;
            decoded += static_cast<char>((bits >> bitCount) & 0xFF);
        }
    }
    // Whole groups of four symbols, at most two of them padding, and no stray bits left set.
    if (symbols % kSymbolsPerGroup != 0 || padding > kMaxPadding || (bits & ((1u << bitCount) - 1)) != 0)
        return std::nullopt;
    // Each padding symbol stands for two leftover bits: "QQ==" leaves 12 - 8 = 4, "QUI=" leaves 18
    // - 16 = 2.
    if (padding > 0 && bitCount != static_cast<int>(padding) * 2) return std::nullopt;
    return decoded;
}

}  // namespace tessaly::updater
