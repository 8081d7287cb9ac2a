/*
 * Names an image and mask pair by a digest of both files and maps that name to the path of the
 * merged picture. The key from keyOf goes to find first and, after a miss, to remember with the
 * newly merged file. An empty key means no digest was made, and the map methods do not test for
 * it.
 */
#include "extract/MergedPictureCache.h"

#include <openssl/evp.h>

#include <cstdint>
#include <memory>

#include "platform/FileSystem.h"

namespace tessaly {

namespace {

struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// The length goes in first, so that moving bytes from one file to the other changes the key.
bool addFile(EVP_MD_CTX* context, const std::string& path) {
    std::string bytes;
    if (!platform::readFile(path, bytes)) return false;
    const std::uint64_t length = bytes.size();
    return EVP_DigestUpdate(context, &length, sizeof length) == 1 &&
           EVP_DigestUpdate(context, bytes.data(), bytes.size()) == 1;
}

}  // namespace

std::string MergedPictureCache::keyOf(const std::string& imagePath, const std::string& maskPath) {
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return {};
    if (!addFile(context.get(), imagePath) || !addFile(context.get(), maskPath)) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &size) != 1) return {};
    // The digest is raw bytes, 32 for SHA-256, and may contain zeros, so the string needs the
    // explicit length.
    return std::string(reinterpret_cast<const char*>(digest), size);
}

// The pointer leads into the map: it stays valid while other keys are added, but not after forget
// of this key.
const std::string* MergedPictureCache::find(const std::string& key) const {
    const auto found = merged_.find(key);
    return found == merged_.end() ? nullptr : &found->second;
}

void MergedPictureCache::remember(const std::string& key, const std::string& mergedPath) {
    merged_[key] = mergedPath;
}

void MergedPictureCache::forget(const std::string& key) { merged_.erase(key); }

}  // namespace tessaly
