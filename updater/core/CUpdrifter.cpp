#include "updater/core/CUpdrifter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ProductConfig.h"
#include "updater/core/Address.h"
#include "updater/core/VersionCompare.h"

namespace tessaly::updater {

namespace {

constexpr long kHttpOk = 200;

// Writes the manifest into its file as it arrives.
class ManifestFileWriter : public HttpReceiver {
public:
    explicit ManifestFileWriter(int fd) : fd_(fd) {}

    bool onResponse(long status, std::int64_t) override {
        statusRefused_ = status != kHttpOk;
        return !statusRefused_;
    }
    bool onBlock(const char* data, std::size_t size) override {
        if (size > kMaxManifestBytes - stored_) return fail();
        while (size > 0) {
            const ssize_t written = ::write(fd_, data, size);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return fail();
            data += written;
            size -= static_cast<std::size_t>(written);
            stored_ += static_cast<std::size_t>(written);
        }
        return true;
    }
    bool statusRefused() const { return statusRefused_; }
    bool failed() const { return failed_; }

private:
    bool fail() {
        failed_ = true;
        return false;
    }
    int fd_;
    std::size_t stored_ = 0;
    bool statusRefused_ = false;
    bool failed_ = false;
};

}  // namespace

bool isUpdate(UpdateCheckResult result) {
    return result == UpdateCheckResult::BuildUpdate || result == UpdateCheckResult::ReleaseUpdate;
}

bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

CUpdrifter::CUpdrifter(std::string storageFolder) : storageFolder_(std::move(storageFolder)) {
    http_.agent = kCheckAgentName;
    http_.reload = true;
    http_.blockSize = kManifestBlockBytes;
}

UpdateCheckResult CUpdrifter::check(const std::string& installedVersion, const std::string& manifestFileName,
                                    const std::string& manifestAddress, const std::atomic<bool>* cancel) {
    manifest_ = {};
    storedManifestPath_.clear();
    if (platform::isPlaceholderAddress(manifestAddress)) return UpdateCheckResult::NotConfigured;
    const auto address = normaliseAddress(manifestAddress);
    if (!address) return UpdateCheckResult::CannotOpen;
    if (storageFolder_.empty() || !isPlainFileName(manifestFileName)) return UpdateCheckResult::ManifestUnreadable;

    const std::string path = storageFolder_ + manifestFileName;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return UpdateCheckResult::ManifestUnreadable;
    ManifestFileWriter writer(fd);
    const HttpOutcome outcome = httpGet(*address, http_, writer, cancel);
    const bool closed = ::close(fd) == 0;
    storedManifestPath_ = path;
    if (!outcome.responded || writer.statusRefused()) return UpdateCheckResult::CannotOpen;
    if (!outcome.completed || writer.failed() || !closed) return UpdateCheckResult::ManifestUnreadable;

    if (!readManifestFile(path, manifest_)) return UpdateCheckResult::ManifestUnreadable;
    if (installedVersion.empty()) return UpdateCheckResult::NoInstalledVersion;
    switch (compareVersions(manifest_.releaseVersion, installedVersion).value_or(VersionOrder::Equal)) {
        case VersionOrder::NewerBuild: return UpdateCheckResult::BuildUpdate;
        case VersionOrder::NewerRelease: return UpdateCheckResult::ReleaseUpdate;
        case VersionOrder::Equal:
        case VersionOrder::Older: break;
    }
    return UpdateCheckResult::NotNewer;
}

}  // namespace tessaly::updater
