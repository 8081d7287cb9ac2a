#pragma once
// The update check: fetches the manifest from the update server into a private folder, reads its
// four values and compares the release version with the installed one.

#include <atomic>
#include <string>

#include "updater/core/HttpTransfer.h"
#include "updater/core/Manifest.h"

namespace tessaly::updater {

// The values are the ones the window program and the dialog agree on; they are kept as numbers.
enum class UpdateCheckResult : int {
    CannotOpen = 2,          // the manifest address cannot be opened (no connection, no 200 answer)
    NotConfigured = 3,       // the installation names no update manifest, or a placeholder address
    ManifestUnreadable = 4,  // the manifest cannot be stored or parsed, or lacks one of its values
    NoInstalledVersion = 5,  // the installed version is empty
    NotNewer = 6,            // the release is not newer, or a version cannot be read
    BuildUpdate = 8,         // newer in the third or fourth version part only
    ReleaseUpdate = 9,       // newer in the first or second version part
};

bool isUpdate(UpdateCheckResult result);

// Agent name of the manifest request.
inline constexpr const char* kCheckAgentName = "UpdriftAgent";
// A manifest is a few hundred bytes; anything beyond this is not one and is not stored.
inline constexpr std::size_t kMaxManifestBytes = 1024 * 1024;
// The manifest is received and stored in blocks of this many bytes.
inline constexpr std::size_t kManifestBlockBytes = 4096;

class CUpdrifter {
public:
    // `storageFolder` (ending in '/') is the private folder the manifest is stored in.
    explicit CUpdrifter(std::string storageFolder);

    // NotConfigured, without any request, when the address is empty or a placeholder
    // (platform::isPlaceholderAddress).
    UpdateCheckResult check(const std::string& installedVersion, const std::string& manifestFileName,
                            const std::string& manifestAddress, const std::atomic<bool>* cancel = nullptr);

    // The four manifest values; empty until a check read them.
    const ManifestValues& manifest() const { return manifest_; }
    // Where the last check stored the manifest ("" when it stored none).
    const std::string& storedManifestPath() const { return storedManifestPath_; }

    HttpOptions& httpOptions() { return http_; }

private:
    std::string storageFolder_;
    std::string storedManifestPath_;
    ManifestValues manifest_;
    HttpOptions http_;
};

// A name that may be used as a file name inside a folder: not empty, not "." or "..", no '/' and
// no NUL byte.
bool isPlainFileName(const std::string& name);

}  // namespace tessaly::updater
