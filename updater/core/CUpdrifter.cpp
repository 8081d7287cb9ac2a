/*
 * Runs one update check from address to verdict. check() turns down unusable addresses and names
 * first, then streams the manifest to disk and into memory through ManifestFileWriter, has
 * signatureVerifies() test the in-memory bytes, and only after that parses them and compares
 * versions. Exits without an update leave their reason in failure_. That field, manifest_ and
 * storedManifestPath_ are reset when the next check starts, so read them before checking again.
 */
#include "updater/core/CUpdrifter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ProductConfig.h"
#include "updater/core/Address.h"
#include "updater/core/Signature.h"
#include "updater/core/VersionCompare.h"

namespace tessaly::updater {

namespace {

constexpr long kHttpOk = 200;

// Writes the manifest into its file as it arrives and keeps its bytes for the signature check.
class ManifestFileWriter : public HttpReceiver {
public:
    // Borrows the descriptor: check() opens it and closes it, because the result of close()
    // matters there.
    explicit ManifestFileWriter(int fd) : fd_(fd) {}

    // Returning false ends the transfer before a block is stored. The flag lets check() report a
    // bad status as CannotOpen instead of a storage failure.
    bool onResponse(long status, std::int64_t) override {
        statusRefused_ = status != kHttpOk;
        return !statusRefused_;
    }
    bool onBlock(const char* data, std::size_t size) override {
        bytes_.append(data, size);
        // write() may take only part of a block: if 1000 of 4096 bytes are taken, the loop goes on
        // with the other 3096. A return of 0 counts as failure, so the loop cannot spin without
        // progress.
        while (size > 0) {
            const ssize_t written = ::write(fd_, data, size);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return fail();
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }
    bool statusRefused() const { return statusRefused_; }
    bool failed() const { return failed_; }
    const std::string& bytes() const { return bytes_; }

private:
    bool fail() {
        failed_ = true;
        return false;
    }
    int fd_;
    std::string bytes_;
    bool statusRefused_ = false;
    bool failed_ = false;
};

}  // namespace

bool isUpdate(UpdateCheckResult result) {
    return result == UpdateCheckResult::BuildUpdate || result == UpdateCheckResult::ReleaseUpdate;
}

// The NUL test matters because open() takes a C string, which would silently end the name at that
// byte.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

CUpdrifter::CUpdrifter(std::string storageFolder, std::string publicKey)
    : storageFolder_(std::move(storageFolder)), publicKey_(std::move(publicKey)) {
    http_.agent = kCheckAgentName;
    http_.reload = true;
    http_.blockSize = kManifestBlockBytes;
    http_.maxBodyBytes = static_cast<std::int64_t>(kMaxManifestBytes);
}

UpdateCheckResult CUpdrifter::fail(UpdateCheckResult result, std::string why) {
    failure_ = std::move(why);
    return result;
}

bool CUpdrifter::signatureVerifies(const std::string& manifestAddress, const std::string& manifest,
                                   const std::atomic<bool>* cancel) {
    const auto signatureAddress = signatureAddressFor(manifestAddress);
    std::string text;
    // Works on a copy, so that http_ keeps its block size for the next manifest; 0 leaves curl's
    // own buffer size in place.
    HttpOptions options = http_;
    options.blockSize = 0;
    if (!signatureAddress) {
        failure_ = "no signature address for " + manifestAddress;
        return false;
    }
    const HttpOutcome outcome = httpGetText(*signatureAddress, options, kMaxSignatureBytes, text, cancel);
    if (!outcome.completed) {
        failure_ = "the manifest's signature " + *signatureAddress + " cannot be fetched: " + outcome.error;
        return false;
    }
    const auto signature = decodeBase64(text);
    if (!signature || !verifySignature(manifest, *signature, publicKey_)) {
        failure_ = "the manifest's signature " + *signatureAddress + " does not verify with the publisher's key";
        return false;
    }
    return true;
}

UpdateCheckResult CUpdrifter::check(const std::string& installedVersion, const std::string& manifestFileName,
                                    const std::string& manifestAddress, const std::atomic<bool>* cancel) {
    manifest_ = {};
    storedManifestPath_.clear();
    failure_.clear();
    if (platform::isPlaceholderAddress(manifestAddress))
        return fail(UpdateCheckResult::NotConfigured, "no update manifest is configured");
    const auto address = normaliseAddress(manifestAddress);
    if (!address) return fail(UpdateCheckResult::CannotOpen, "not an http or https address: " + manifestAddress);
    // httpGet repeats this test and checks redirects too, but refusing here comes before open()
    // truncates a manifest stored earlier.
    if (transportFor(*address) == Transport::Refused)
        return fail(UpdateCheckResult::CannotOpen,
                    "refused to fetch " + *address + ": only https, or plain http to a loopback address");
    if (storageFolder_.empty() || !isPlainFileName(manifestFileName))
        return fail(UpdateCheckResult::ManifestUnreadable, "no file to store the manifest in");

    // Plain concatenation, so the folder must end in '/': "/a/b" and "m" would give "/a/bm",
    // outside the folder.
    const std::string path = storageFolder_ + manifestFileName;
    // O_NOFOLLOW makes the open fail when the name is a symbolic link. The mode 0600 applies only
    // to a newly created file; an existing one keeps its mode.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return fail(UpdateCheckResult::ManifestUnreadable, "cannot create " + path);
    ManifestFileWriter writer(fd);
    const HttpOutcome outcome = httpGet(*address, http_, writer, cancel);
    // Closed before any result is examined, so no exit below leaks the descriptor. close() can
    // also report a write error that write() did not.
    const bool closed = ::close(fd) == 0;
    // Set even when the transfer failed, so a path here does not mean the file is whole or
    // verified.
    storedManifestPath_ = path;
    // The order of these three tests decides the result: a refused status and a failed write both
    // leave the transfer incomplete too, and would otherwise be reported by the last, general
    // test.
    if (!outcome.responded || writer.statusRefused()) return fail(UpdateCheckResult::CannotOpen, outcome.error);
    if (writer.failed() || !closed) return fail(UpdateCheckResult::ManifestUnreadable, "cannot write " + path);
    if (!outcome.completed) return fail(UpdateCheckResult::ManifestUnreadable, outcome.error);

    // Nothing of the manifest is read before its signature verified.
    if (!signatureVerifies(*address, writer.bytes(), cancel)) return UpdateCheckResult::ManifestUnreadable;
    if (!readManifestText(writer.bytes(), manifest_))
        return fail(UpdateCheckResult::ManifestUnreadable,
                    "the manifest is too large, has too many elements, cannot be parsed or lacks one of its values");
    if (installedVersion.empty())
        return fail(UpdateCheckResult::NoInstalledVersion, "the installed version is unknown");
    // A version that cannot be compared counts as Equal and so ends as NotNewer: in doubt no
    // update is offered.
    switch (compareVersions(manifest_.releaseVersion, installedVersion).value_or(VersionOrder::Equal)) {
        case VersionOrder::NewerBuild: return UpdateCheckResult::BuildUpdate;
        case VersionOrder::NewerRelease: return UpdateCheckResult::ReleaseUpdate;
        case VersionOrder::Equal:
        case VersionOrder::Older: break;
    }
    return fail(UpdateCheckResult::NotNewer,
                "the release " + manifest_.releaseVersion + " is not newer than " + installedVersion);
}

}  // namespace tessaly::updater
