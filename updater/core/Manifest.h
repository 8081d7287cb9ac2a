#pragma once
// The update manifest: an XML document whose values are found by position, not by name. The root's
// first child element is the release; its first four child elements hold, as their first child text,
// the release version, the installer address, the new executable's address and the release notes.
// Declarations, comments and text between elements do not count as positions.

#include <string>

namespace tessaly::updater {

struct ManifestValues {
    std::string releaseVersion;     // "1.2.0.0"
    std::string installerAddress;   // downloaded for a release update
    std::string executableAddress;  // downloaded for a build update
    std::string releaseNotes;       // shown under "What is new:"

    bool operator==(const ManifestValues&) const = default;
};

// Reads the four values from a manifest file. False (and all values empty) when the file cannot be
// parsed, an element is missing, or one of the four has no text as its first child. The values are
// well-formed UTF-8 (an invalid byte sequence becomes U+FFFD).
bool readManifestFile(const std::string& path, ManifestValues& values);

// The same for manifest text held in memory.
bool readManifestText(const std::string& text, ManifestValues& values);

// The notes as the dialog shows them: every ">" starts a new line ("a>b" becomes "a\r\n>b").
std::string notesForDisplay(const std::string& notes);

}  // namespace tessaly::updater
