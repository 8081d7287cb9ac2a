/*
 * Maps a check result to the address to fetch and the path to store it under, both from the same
 * manifest. Results that are not updates give an empty address and no path.
 */
#include "updater/core/UpdateTargets.h"

#include "updater/core/Address.h"

namespace tessaly::updater {

std::string downloadAddressFor(UpdateCheckResult result, const ManifestValues& manifest) {
    switch (result) {
        case UpdateCheckResult::BuildUpdate: return manifest.executableAddress;
        case UpdateCheckResult::ReleaseUpdate: return manifest.installerAddress;
        default: return {};
    }
}

std::optional<std::string> downloadTargetFor(UpdateCheckResult result, const ManifestValues& manifest,
                                             const std::string& installedPath, const std::string& privateFolder) {
    switch (result) {
        case UpdateCheckResult::BuildUpdate:
            if (installedPath.empty()) return std::nullopt;
            return installedPath + kNewFileSuffix;
        case UpdateCheckResult::ReleaseUpdate: {
            // The name is appended as it stands, so the folder must end in '/': "/tmp/a" with
            // "b.run" would become "/tmp/ab.run".
            if (privateFolder.empty() || privateFolder.back() != '/') return std::nullopt;
            const auto name = fileNameFromAddress(manifest.installerAddress);
            if (!name) return std::nullopt;
            return privateFolder + *name;
        }
        default: return std::nullopt;
    }
}

}  // namespace tessaly::updater
