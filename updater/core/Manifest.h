#pragma once
// The update manifest: an XML document whose values are found by position, not by name. The root's
// first child element is the release; its first four child elements hold, as their first child text,
// the release version, the installer address, the new executable's address and the release notes.
// Declarations, comments and text between elements do not count as positions.
//
// TinyXML parses nested elements recursively, so a document nested deeply enough overflows the stack.
// Before TinyXML sees a manifest, its size and the number of its tags that can open an element
// (which bounds its depth) are checked against the limits below.

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaly::updater {

// A manifest is a few hundred bytes; anything beyond this is not one, bytes.
inline constexpr std::size_t kMaxManifestBytes = 1024 * 1024;
// A manifest has six elements; a publisher may add some of its own. Each nesting level costs TinyXML
// about 200 bytes of stack (measured), so even this many elements nested in one another stay within
// a few hundred kilobytes. Counting tags instead of measuring the depth keeps the check independent
// of how TinyXML reads text, references and invalid bytes.
inline constexpr std::size_t kMaxManifestElements = 1024;

struct ManifestValues {
    std::string releaseVersion;     // "1.2.0.0"
    std::string installerAddress;   // downloaded for a release update
    std::string executableAddress;  // downloaded for a build update
    std::string releaseNotes;       // shown under "What is new:"

    bool operator==(const ManifestValues&) const = default;
};

// Reads the four values from a manifest file. False (and all values empty) when the file cannot be
// read, is larger than kMaxManifestBytes or holds more than kMaxManifestElements tags that may open an
// element (manifestWithinBounds), cannot be parsed, an element is missing, or one of the four has no
// text as its first child. The values are well-formed UTF-8 (an invalid byte sequence becomes U+FFFD).
bool readManifestFile(const std::string& path, ManifestValues& values);

// The same for manifest text held in memory.
bool readManifestText(const std::string& text, ManifestValues& values);

// True when the text is at most kMaxManifestBytes long and holds at most kMaxManifestElements tags
// that may open an element: every '<' that does not start an end tag ("</"), a comment, CDATA section
// or document type ("<!") or a declaration ("<?"), wherever it stands. TinyXML opens an element only
// at such a '<', so its nesting can go no deeper than their count.
bool manifestWithinBounds(std::string_view text);

// The notes as the dialog shows them: every ">" starts a new line ("a>b" becomes "a\r\n>b").
std::string notesForDisplay(const std::string& notes);

}  // namespace tessaly::updater
