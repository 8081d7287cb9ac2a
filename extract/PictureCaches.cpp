#include "extract/PictureCaches.h"

#include <openssl/evp.h>

#include <cstdint>
#include <memory>

#include "extract/ClipPaths.h"
#include "platform/FileSystem.h"

namespace tessaly {

namespace {

constexpr const char* kPngExtension = ".png";

// A SHA-256 digest fed piece by piece; an empty result when anything failed.
class Digest {
public:
    Digest() : context_(EVP_MD_CTX_new()) {
        ok_ = context_ && EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) == 1;
    }

    void addBytes(const void* data, std::size_t size) {
        ok_ = ok_ && EVP_DigestUpdate(context_.get(), data, size) == 1;
    }

    template <typename Number>
    void addNumber(Number value) {
        addBytes(&value, sizeof value);
    }

    // The length goes in first, so that moving bytes from one file to the next changes the key.
    void addFile(const std::string& path) {
        std::string bytes;
        if (!platform::readFile(path, bytes)) {
            ok_ = false;
            return;
        }
        addNumber(static_cast<std::uint64_t>(bytes.size()));
        addBytes(bytes.data(), bytes.size());
    }

    std::string finish() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (!ok_ || EVP_DigestFinal_ex(context_.get(), digest, &size) != 1) return {};
        return std::string(reinterpret_cast<const char*>(digest), size);
    }

private:
    struct ContextDeleter {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context_;
    bool ok_ = false;
};

}  // namespace

std::string MergedPictureCache::keyOf(const std::string& imagePath, const std::string& maskPath) {
    Digest digest;
    digest.addFile(imagePath);
    digest.addFile(maskPath);
    return digest.finish();
}

const std::string* MergedPictureCache::find(const std::string& key) const {
    const auto found = merged_.find(key);
    return found == merged_.end() ? nullptr : &found->second;
}

void MergedPictureCache::remember(const std::string& key, const std::string& mergedPath) { merged_[key] = mergedPath; }

void MergedPictureCache::forget(const std::string& key) { merged_.erase(key); }

std::string PlacedPictureCache::keyOf(const CKS_ImageInfo& record) {
    Digest digest;
    digest.addFile(record.filePath);
    for (double value : record.ctm) digest.addNumber(value);
    digest.addNumber(record.pageWidth);
    digest.addNumber(record.pageHeight);
    // The clip box cuts the picture as much as the clip subpaths do (a rectangle clip is not
    // recorded as a subpath).
    for (double value : record.clipBox) digest.addNumber(value);
    for (const std::vector<PathPoint>& subpath : clipSubpathsOf(record)) {
        digest.addNumber(static_cast<std::uint64_t>(subpath.size()));
        for (const PathPoint& point : subpath) {
            digest.addNumber(point.x);
            digest.addNumber(point.y);
        }
    }
    return digest.finish();
}

const PlacedPictureCache::Placed* PlacedPictureCache::find(const std::string& key) const {
    const auto found = placed_.find(key);
    return found == placed_.end() ? nullptr : &found->second;
}

PlacedPictureCache::~PlacedPictureCache() {
    if (copies_ > 0) platform::removeFolderRecursive(folder_);
}

void PlacedPictureCache::setFolder(const std::string& folder) {
    folder_ = folder;
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

void PlacedPictureCache::remember(const std::string& key, const CKS_ImageInfo& record) {
    if (folder_.empty() || !record.filePath.ends_with(kPngExtension)) return;
    if (seen_.insert(key).second) return;  // first time: no copy yet
    // Through a link in the folder's place the copies would replace files in the link's target: none then.
    if (copies_ == 0 && !platform::makeWorkingFolder(folder_)) return;
    const std::string copy = folder_ + "placed-" + std::to_string(copies_ + 1) + kPngExtension;
    if (!platform::copyFile(record.filePath, copy)) return;
    ++copies_;
    placed_[key] =
        Placed{copy, record.x, record.y, record.width, record.height, record.rotation, record.flipH, record.flipV};
}

void PlacedPictureCache::forget(const std::string& key) { placed_.erase(key); }

}  // namespace tessaly
