/*
 * Turns the updater's argument list into a structure by position. The count is checked once for
 * the five required values, while the optional flag checks its own index. Version, address and
 * manifest name are taken over unchanged.
 */
#include "updater/core/UpdriftArguments.h"

#include <cerrno>
#include <cstdlib>

namespace tessaly::updater {

namespace {

enum ArgumentIndex : std::size_t {
    kVersionIndex = 1,
    kPathIndex = 2,
    kAddressIndex = 3,
    kManifestNameIndex = 4,
    kProductIndex = 5,
    kManualFlagIndex = 6,
};

// The flag is a decimal number; a missing or unreadable one counts as 0, as atoi would read it.
bool readManualFlag(const std::vector<std::string>& argv) {
    if (argv.size() <= kManualFlagIndex) return false;
    const char* text = argv[kManualFlagIndex].c_str();
    char* end = nullptr;
    // strtol leaves errno alone on success, so an old error must be cleared first.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // "1" and "2x" count as true; "0", "x" and a number too large for long count as false.
    return end != text && errno == 0 && value != 0;
}

}  // namespace

std::string trimQuotationMarks(const std::string& text) {
    const auto first = text.find_first_not_of('"');
    if (first == std::string::npos) return {};
    // A match exists here, because text of nothing but quotation marks has already returned. Marks
    // inside the text stay.
    const auto last = text.find_last_not_of('"');
    return text.substr(first, last - first + 1);
}

std::string executableFileName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<UpdriftArguments> readUpdriftArguments(const std::vector<std::string>& argv) {
    if (argv.size() < kMinimumArgumentCount) return std::nullopt;
    UpdriftArguments arguments;
    arguments.installedVersion = argv[kVersionIndex];
    arguments.installedPath = trimQuotationMarks(argv[kPathIndex]);
    arguments.manifestAddress = argv[kAddressIndex];
    arguments.manifestFileName = argv[kManifestNameIndex];
    arguments.productName = trimQuotationMarks(argv[kProductIndex]);
    arguments.manualCheck = readManualFlag(argv);
    return arguments;
}

}  // namespace tessaly::updater
