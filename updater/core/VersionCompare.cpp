/*
 * Compares two version texts part by part and reports how far the first is ahead of the second.
 * Each text is split into four digit strings, and the first unequal pair decides. The digits are
 * never converted to integers, so their length has no limit.
 */
#include "updater/core/VersionCompare.h"

#include <array>

namespace tessaly::updater {

namespace {

constexpr std::size_t kVersionParts = 4;
// The parts up to this index (0-based) make a release; the later ones a build.
constexpr std::size_t kLastReleasePart = 1;

using VersionParts = std::array<std::string_view, kVersionParts>;

bool isDecimal(std::string_view part) {
    if (part.empty()) return false;
    for (char c : part)
        if (c < '0' || c > '9') return false;
    return true;
}

// Splits at '.'; missing parts stay "0".
std::optional<VersionParts> split(std::string_view version) {
    VersionParts parts;
    parts.fill("0");
    std::size_t count = 0;
    for (;;) {
        const auto dot = version.find('.');
        const std::string_view part = version.substr(0, dot);
        // Turns away a fifth part as well as an empty one, as in "1..2" or "1.".
        if (count == kVersionParts || !isDecimal(part)) return std::nullopt;
        parts[count++] = part;
        if (dot == std::string_view::npos) break;
        version.remove_prefix(dot + 1);
    }
    // The parts are views into the caller's text, which must outlive them.
    return parts;
}

// Numeric comparison of two digit strings of any length: -1, 0 or 1.
int compareDecimal(std::string_view a, std::string_view b) {
    while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
    while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
    // With leading zeros gone, the longer number is the larger: "10" beats "9", which a plain text
    // comparison would reverse.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace

std::optional<VersionOrder> compareVersions(std::string_view release, std::string_view installed) {
    const auto releaseParts = split(release);
    const auto installedParts = split(installed);
    if (!releaseParts || !installedParts) return std::nullopt;
    for (std::size_t i = 0; i < kVersionParts; ++i) {
        const int order = compareDecimal((*releaseParts)[i], (*installedParts)[i]);
        if (order > 0) return i <= kLastReleasePart ? VersionOrder::NewerRelease : VersionOrder::NewerBuild;
        if (order < 0) return VersionOrder::Older;
    }
    return VersionOrder::Equal;
}

}  // namespace tessaly::updater
