#pragma once
// The update check: fetches the manifest from the update server into a private folder, checks its
// signature, reads its four values and compares the release version with the installed one.
//
// The manifest decides which version is offered, so it is signed like the downloads it names: its
// detached Ed25519 signature (the manifest's address + ".sig", base64) must verify with the
// publisher's key over the manifest's exact bytes before the manifest is parsed. Otherwise whoever
// can change the manifest could offer an older signed build as a newer one.

#include <atomic>
#include <string>

#include "updater/core/HttpTransfer.h"
#include "updater/core/Manifest.h"

namespace tessaly::updater {

// The values are the ones the window program and the dialog agree on; they are kept as numbers.
enum class UpdateCheckResult : int {
    CannotOpen = 2,          // the manifest address cannot be opened (no connection, no 200 answer), or
                             // may not be: plain http to another machine, or a redirect to one
    NotConfigured = 3,       // the installation names no update manifest, or a placeholder address
    ManifestUnreadable = 4,  // the manifest cannot be stored or parsed, is too large or has too many
                             // elements, lacks one of its values, or its signature is missing or wrong
    NoInstalledVersion = 5,  // the installed version is empty
    NotNewer = 6,            // the release is not newer, or a version cannot be read
    BuildUpdate = 8,         // newer in the third or fourth version part only
    ReleaseUpdate = 9,       // newer in the first or second version part
};

bool isUpdate(UpdateCheckResult result);

// Agent name of the manifest request.
inline constexpr const char* kCheckAgentName = "UpdriftAgent";
// The manifest is received and stored in blocks of this many bytes.
inline constexpr std::size_t kManifestBlockBytes = 4096;

class CUpdrifter {
public:
    // `storageFolder` (ending in '/') is the private folder the manifest is stored in; `publicKey` the
    // raw Ed25519 key the manifest's signature must verify with (publisherPublicKey()).
    CUpdrifter(std::string storageFolder, std::string publicKey);

    // NotConfigured, without any request, when the address is empty or a placeholder
    // (platform::isPlaceholderAddress).
    UpdateCheckResult check(const std::string& installedVersion, const std::string& manifestFileName,
                            const std::string& manifestAddress, const std::atomic<bool>* cancel = nullptr);

    // The four manifest values; empty until a check read them.
    const ManifestValues& manifest() const { return manifest_; }
    // Where the last check stored the manifest ("" when it stored none).
    const std::string& storedManifestPath() const { return storedManifestPath_; }
    // Why the last check offers no update, for a log ("" when it offers one).
    const std::string& failure() const { return failure_; }

    HttpOptions& httpOptions() { return http_; }

private:
    UpdateCheckResult fail(UpdateCheckResult result, std::string why);
    // True when the signature at the manifest's address + ".sig" verifies over `manifest`; else
    // `failure_` says why.
    bool signatureVerifies(const std::string& manifestAddress, const std::string& manifest,
                           const std::atomic<bool>* cancel);

    std::string storageFolder_;
    std::string publicKey_;
    std::string storedManifestPath_;
    std::string failure_;
    ManifestValues manifest_;
    HttpOptions http_;
};

// A name that may be used as a file name inside a folder: not empty, not "." or "..", no '/' and
// no NUL byte.
bool isPlainFileName(const std::string& name);

}  // namespace tessaly::updater
