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
    explicit MappedFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            size_ = static_cast<std::size_t>(st.st_size);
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
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool readable() const { return readable_; }
    std::string_view contents() const {
        return data_ ? std::string_view(static_cast<const char*>(data_), size_) : std::string_view();
    }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
    bool readable_ = false;
};

}  // namespace

bool verifySignature(std::string_view data, std::string_view signature, std::string_view publicKey) {
    if (signature.size() != kEd25519SignatureBytes || publicKey.size() != kEd25519PublicKeyBytes) return false;
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.data()), publicKey.size()));
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    if (!key || !context) return false;
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

bool verifyFileSignature(const std::string& path, std::string_view signature, std::string_view publicKey) {
    MappedFile file(path);
    return file.readable() && verifySignature(file.contents(), signature, publicKey);
}

}  // namespace tessaly::updater
