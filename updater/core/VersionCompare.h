#pragma once
// Comparison of dotted version texts such as "1.0.0.1": up to four parts of decimal digits, missing
// parts counting as 0.

#include <optional>
#include <string_view>

namespace tessaly::updater {

enum class VersionOrder {
    Older = -1,  // the release is older than the installed version
    Equal = 0,
    NewerBuild = 1,    // newer in the third or fourth part only
    NewerRelease = 2,  // newer in the first or second part
};

// Nothing when either text is not a version: an empty part, a part with anything but the digits 0-9,
// or more than four parts. Parts of any length compare by their numeric value (no overflow).
std::optional<VersionOrder> compareVersions(std::string_view release, std::string_view installed);

}  // namespace tessaly::updater
