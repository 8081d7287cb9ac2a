#pragma once
// Which file an update downloads and where it puts it. A build update replaces the executable, so its
// download lies beside it as "<executable>.new"; a release update's installer goes into the program's
// private temporary folder under the file name its address gives.

#include <optional>
#include <string>

#include "updater/core/CUpdrifter.h"

namespace tessaly::updater {

inline constexpr const char* kNewFileSuffix = ".new";
inline constexpr const char* kOldFileSuffix = ".old";

// The address to download for a check result (the executable's for a build update, the installer's
// for a release update); "" for a result that is not an update.
std::string downloadAddressFor(UpdateCheckResult result, const ManifestValues& manifest);

// Where the download goes: nothing when the result is not an update, or when a release installer's
// address does not name a usable file (see fileNameFromAddress).
std::optional<std::string> downloadTargetFor(UpdateCheckResult result, const ManifestValues& manifest,
                                             const std::string& installedPath, const std::string& privateFolder);

}  // namespace tessaly::updater
