/*
 * Turns manifest bytes into four strings. A file passes a size check and then goes to the text
 * reader, which counts tags before TinyXML parses and then walks the tree by position. The readers
 * empty the output first, and it is filled only once all four texts are found, so a failure leaves
 * no partial result.
 */
#include "updater/core/Manifest.h"

#include <tinyxml.h>

#include <array>

#include "platform/FileSystem.h"
#include "platform/TextConvert.h"

namespace tessaly::updater {

namespace {

constexpr std::size_t kManifestValueCount = 4;

// The text of the element's first child node, when that node is a text.
bool firstChildText(const TiXmlElement* element, std::string& text) {
    if (!element) return false;
    const TiXmlNode* child = element->FirstChild();
    // ToText gives null for a comment or an element, so "<a><!--x-->1</a>" is refused although
    // text follows.
    const TiXmlText* node = child ? child->ToText() : nullptr;
    if (!node || !node->Value()) return false;
    text = node->Value();
    return true;
}

// Every value as valid UTF-8: the manifest's bytes go to the window as they are otherwise.
std::string wellFormed(const std::string& bytes) { return platform::utf16ToUtf8(platform::utf8ToUtf16(bytes)); }

bool readDocument(const TiXmlDocument& document, ManifestValues& values) {
    values = {};
    const TiXmlElement* root = document.FirstChildElement();
    const TiXmlElement* release = root ? root->FirstChildElement() : nullptr;
    if (!release) return false;
    std::array<std::string, kManifestValueCount> texts;
    const TiXmlElement* element = release->FirstChildElement();
    for (std::string& text : texts) {
        // With fewer than four elements, NextSiblingElement returns null and the next round fails
        // here, before the null pointer is used.
        if (!firstChildText(element, text)) return false;
        element = element->NextSiblingElement();
    }
    values.releaseVersion = wellFormed(texts[0]);
    values.installerAddress = wellFormed(texts[1]);
    values.executableAddress = wellFormed(texts[2]);
    values.releaseNotes = wellFormed(texts[3]);
    return true;
}

}  // namespace

bool manifestWithinBounds(std::string_view text) {
    if (text.size() > kMaxManifestBytes) return false;
    std::size_t openingTags = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        // A '<' at the very end has no next character; the '\0' makes it count as an opening tag.
        // "<?xml?><r><a>1</a></r>" counts two: r and a.
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (next == '/' || next == '!' || next == '?') continue;
        if (++openingTags > kMaxManifestElements) return false;
    }
    return true;
}

bool readManifestFile(const std::string& path, ManifestValues& values) {
    values = {};
    const std::int64_t size = platform::fileSize(path);
    // Checked before reading, so an oversized file is not loaded; a negative size is refused too.
    // The text is measured again after the read.
    if (size < 0 || size > static_cast<std::int64_t>(kMaxManifestBytes)) return false;
    std::string text;
    if (!platform::readFile(path, text)) return false;
    return readManifestText(text, values);
}

bool readManifestText(const std::string& text, ManifestValues& values) {
    values = {};
    if (!manifestWithinBounds(text)) return false;
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) return false;
    return readDocument(document, values);
}

std::string notesForDisplay(const std::string& notes) {
    std::string shown;
    shown.reserve(notes.size());
    for (char c : notes) {
        // The break goes before the '>', so notes that start with one begin with an empty line.
        if (c == '>') shown += "\r\n";
        shown += c;
    }
    return shown;
}

}  // namespace tessaly::updater
