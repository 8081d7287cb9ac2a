/*
 * Maps three preferences to child elements of an XML file and builds the paths under the
 * application-data folder. Reading turns each element's text into a clamped integer. Writing loads
 * the existing document first, changes the three elements, prints the result to a temporary file
 * and renames that over the old one. An empty path gives zero values on reading and false on
 * writing.
 */
#include "app/Settings.h"

#include <tinyxml.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>

#include "platform/FileSystem.h"
#include "platform/Folders.h"

namespace {

constexpr const char* kRootElement = "settings";
constexpr const char* kFormatStyle = "FormatStyle";
constexpr const char* kThousandSeparator = "ThousandSeparator";
constexpr const char* kOpenAfterConvert = "isopenfileafterconvert";

int childValue(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* element = parent->FirstChildElement(name);
    // TinyXML's GetText gives null when the element's first child is not text, which parses to 0
    // just like a missing element.
    return element ? parseSettingValue(element->GetText()) : 0;
}

void setText(TiXmlElement* element, int value) {
    // Clear drops the old child nodes but keeps the attributes, so repeated saves do not append
    // one number to another. The element then owns the new text node.
    element->Clear();
    element->LinkEndChild(new TiXmlText(std::to_string(value).c_str()));
}

void startNewDocument(TiXmlDocument& document) {
    document.Clear();
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    document.LinkEndChild(new TiXmlElement(kRootElement));
}

}  // namespace

// An unknown base stays an empty string instead of becoming a path relative to the current
// directory; the two file paths below pass the empty string on.
std::string tessalyDataFolder() {
    const std::string base = tessaly::platform::localAppDataFolder();
    return base.empty() ? std::string() : base + "Tessaly/";
}

std::string settingsFilePath() {
    const std::string folder = tessalyDataFolder();
    return folder.empty() ? std::string() : folder + "Settings.xml";
}

std::string logFilePath() {
    const std::string folder = tessalyDataFolder();
    return folder.empty() ? std::string() : folder + "Tessaly.log";
}

int parseSettingValue(const char* text) {
    if (!text) return 0;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        value = value * 10 + (*text - '0');
        // Capped after each digit, so a long run of digits cannot overflow. The cap is one above
        // INT_MAX so that -2147483648 stays exact; 99999999999 ends as 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

void readSettings(const std::string& path, SettingsValues& values) {
    if (path.empty()) {
        values = {};
        return;
    }
    tessaly::platform::makeDirectories(tessaly::platform::parentFolder(path));
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str(), TIXML_ENCODING_UTF8)) {
        values = {};
        return;
    }
    const TiXmlElement* root = document.FirstChildElement(kRootElement);
    if (!root) return;
    values.FormatStyle = childValue(root, kFormatStyle);
    values.ThousandSeparator = childValue(root, kThousandSeparator) != 0;
    values.OpenFileAfterConvert = childValue(root, kOpenAfterConvert) != 0;
}

bool writeSettings(const std::string& path, const SettingsValues& values) {
    if (path.empty()) return false;
    tessaly::platform::makeDirectories(tessaly::platform::parentFolder(path));
    TiXmlDocument document;
    // A damaged file would otherwise make the preference impossible to save: start it anew.
    if (!tessaly::platform::fileExists(path) || !document.LoadFile(path.c_str(), TIXML_ENCODING_UTF8) ||
        !document.RootElement())
        startNewDocument(document);
    TiXmlElement* root = document.RootElement();

    const std::pair<const char*, int> entries[] = {
        {kFormatStyle, values.FormatStyle},
        {kThousandSeparator, values.ThousandSeparator ? 1 : 0},
        {kOpenAfterConvert, values.OpenFileAfterConvert ? 1 : 0},
    };
    // The element handled last, after which the next missing one is inserted. If the root holds
    // only ThousandSeparator, FormatStyle goes in before it and isopenfileafterconvert right after
    // it.
    TiXmlNode* previous = nullptr;
    for (const auto& [name, value] : entries) {
        TiXmlElement* element = root->FirstChildElement(name);
        if (!element) {
            TiXmlElement fresh(name);
            TiXmlNode* inserted = previous ? root->InsertAfterChild(previous, fresh)
                                           : (root->FirstChild() ? root->InsertBeforeChild(root->FirstChild(), fresh)
                                                                 : root->InsertEndChild(fresh));
            // TinyXML inserts a copy of fresh, so the text has to be set on the returned node;
            // fresh itself ends with this block.
            element = inserted ? inserted->ToElement() : nullptr;
            if (!element) return false;
        }
        setText(element, value);
        previous = element;
    }

    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\r\n");
    document.Accept(&printer);
    // Written beside the file and renamed over it, so a failed write never leaves a cut file.
    const std::string temporary = path + ".new";
    if (!tessaly::platform::writeFile(temporary, printer.Str())) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Both names lie in the same folder, so the rename stays within one directory and replaces the
    // old file in a single step.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
