/*
 * Prepares the path and the arguments for starting the updater; nothing here launches it.
 * versionParts accepts or rejects the version text as a whole, and updaterVersionArgument shortens
 * what it accepts, while updaterArguments passes its version on unchanged.
 */
#include "app/model/UpdaterLaunch.h"

#include <array>
#include <charconv>
#include <optional>

namespace {

constexpr unsigned kVersionPartMax = 0xFFFF;  // each part is one 16-bit half of the file version
constexpr const char* kUpdaterProgram = "updrift";
constexpr const char* kManifestFileName = "App_Update.xml";
constexpr const char* kProductName = "Tessaly";
constexpr const char* kUpdateMode = "1";

std::optional<std::array<unsigned, 4>> versionParts(std::string_view version) {
    std::array<unsigned, 4> parts{};
    const char* position = version.data();
    const char* const end = version.data() + version.size();
    for (size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) {
            if (position == end || *position != '.') return std::nullopt;
            ++position;
        }
        // from_chars takes no sign or leading space for an unsigned number and fails when there is
        // no digit, so "1..2.3" and "1.-2.0.0" are rejected.
        const auto [next, error] = std::from_chars(position, end, parts[index]);
        if (error != std::errc() || parts[index] > kVersionPartMax) return std::nullopt;
        position = next;
    }
    if (position != end) return std::nullopt;
    return parts;
}

}  // namespace

std::string updaterVersionArgument(std::string_view version) {
    const auto parts = versionParts(version);
    if (!parts) return {};
    const auto& p = *parts;
    if (p[2] != 0 || p[3] != 0)
        return std::to_string(p[0]) + "." + std::to_string(p[1]) + "." + std::to_string(p[2]) + "." +
               std::to_string(p[3]);
    if (p[0] != 0 || p[1] != 0) return std::to_string(p[0]) + "." + std::to_string(p[1]);
    return {};
}

std::string updaterPathFor(const std::string& executablePath) {
    const size_t slash = executablePath.rfind('/');
    // The slash is kept with the folder; a path without one gives the bare program name.
    return (slash == std::string::npos ? std::string() : executablePath.substr(0, slash + 1)) + kUpdaterProgram;
}

std::vector<std::string> updaterArguments(const std::string& version, const std::string& executablePath,
                                          const std::string& manifestAddress) {
    return {"tessaly", version, executablePath, manifestAddress, kManifestFileName, kProductName, kUpdateMode};
}
