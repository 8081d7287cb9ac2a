#include "updater/core/Manifest.h"

#include <tinyxml.h>

#include <array>

#include "platform/TextConvert.h"

namespace tessaly::updater {

namespace {

constexpr std::size_t kManifestValueCount = 4;

// The text of the element's first child node, when that node is a text.
bool firstChildText(const TiXmlElement* element, std::string& text) {
    if (!element) return false;
    const TiXmlNode* child = element->FirstChild();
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

bool readManifestFile(const std::string& path, ManifestValues& values) {
    values = {};
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str(), TIXML_ENCODING_UTF8)) return false;
    return readDocument(document, values);
}

bool readManifestText(const std::string& text, ManifestValues& values) {
    values = {};
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) return false;
    return readDocument(document, values);
}

std::string notesForDisplay(const std::string& notes) {
    std::string shown;
    shown.reserve(notes.size());
    for (char c : notes) {
        if (c == '>') shown += "\r\n";
        shown += c;
    }
    return shown;
}

}  // namespace tessaly::updater
