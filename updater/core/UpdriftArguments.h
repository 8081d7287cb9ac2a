#pragma once
// The command line with which the window program starts the updater:
//   updrift-name VERSION EXECUTABLE-PATH MANIFEST-ADDRESS MANIFEST-FILE-NAME PRODUCT-NAME MANUAL-FLAG
// It is read only when it holds more than five arguments (the program name included).

#include <optional>
#include <string>
#include <vector>

namespace tessaly::updater {

// Fewer arguments than this (the program name included) make the updater end without showing anything.
constexpr std::size_t kMinimumArgumentCount = 6;

struct UpdriftArguments {
    std::string installedVersion;  // "1.0.0.1"; empty when the caller could not read its version
    std::string installedPath;     // full path of the installed executable, quotation marks trimmed
    std::string manifestAddress;   // address of the manifest on the update server
    std::string manifestFileName;  // name under which the fetched manifest is stored
    std::string productName;       // shown in the dialog, quotation marks trimmed
    bool manualCheck = false;      // true: show the dialog at once and check in the background
};

// Nothing when there are at most five arguments.
std::optional<UpdriftArguments> readUpdriftArguments(const std::vector<std::string>& argv);

// The text without the quotation marks at its ends (a path quoted for a Windows-style command line).
std::string trimQuotationMarks(const std::string& text);

// The file name part of a path (after the last '/').
std::string executableFileName(const std::string& path);

}  // namespace tessaly::updater
