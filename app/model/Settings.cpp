/*
 * Reads and writes the preferences as a small XML document, and moves a damaged file out of the
 * way before defaults or a new document take its place. Reading and writing both start with
 * loadDocument, whose three-way result decides whether the tree is used, begun anew or set aside.
 * A save loads the file again instead of keeping the tree from an earlier read, so it changes its
 * own elements in whatever the file holds at that moment. No state is kept between calls. An empty
 * path, as the path functions give without a base folder, yields defaults on reading and false on
 * writing.
 */
#include "app/model/Settings.h"

#include <tinyxml.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "app/model/FileListModel.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/InputFile.h"

namespace {

namespace fs = tessaly::platform;

constexpr const char* kRootElement = "settings";
constexpr const char* kDamagedSuffix = ".bad";
// ".2.bad" ... ".999.bad": more damaged files than that side by side are not expected.
constexpr int kMaxDamagedNames = 1000;
constexpr const char* kFormatStyle = "FormatStyle";
constexpr const char* kThousandSeparator = "ThousandSeparator";
constexpr const char* kOpenAfterConvert = "isopenfileafterconvert";
constexpr const char* kRecogniseScannedPages = "RecogniseScannedPages";
constexpr const char* kRecognitionLanguages = "RecognitionLanguages";
constexpr const char* kMakeTables = "MakeTables";

// The element's value; `missing` when there is no such element.
int childValue(const TiXmlElement* parent, const char* name, int missing = 0) {
    const TiXmlElement* element = parent->FirstChildElement(name);
    // An element that is present but empty has no text and counts as 0, not as `missing`: an empty
    // MakeTables turns tables off, an absent one leaves them on.
    return element ? parseSettingValue(element->GetText()) : missing;
}

// The element's text; nothing when there is no such element.
std::optional<std::string> childText(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* element = parent->FirstChildElement(name);
    if (!element) return std::nullopt;
    const char* text = element->GetText();
    return std::string(text ? text : "");
}

// Clear deletes the element's child nodes but keeps its attributes and its place in the parent.
// The element then owns the new text node, so it must not be deleted here.
void setText(TiXmlElement* element, const std::string& text) {
    element->Clear();
    element->LinkEndChild(new TiXmlText(text.c_str()));
}

enum class FileState { Missing, Good, Damaged };

// Loads the document at `path`. Only a plain file is read (a pipe in its place would block the
// window); anything that cannot be read, parsed or has another top-level element is damaged.
FileState loadDocument(const std::string& path, TiXmlDocument& document) {
    if (!fs::fileExists(path) && !fs::isDirectory(path)) return FileState::Missing;
    std::string text;
    if (!fs::readPlainFile(path, text)) return FileState::Damaged;
    // The parser stops at a NUL byte and would take the text before it for the whole file.
    if (text.find('\0') != std::string::npos) return FileState::Damaged;
    // Line ends become '\n', as the XML kit's own file loading makes them.
    std::string normalized;
    normalized.reserve(text.size());
    // A '\r' before '\n' is dropped and a lone one becomes '\n': "a\r\nb\rc" turns into "a\nb\nc".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r')
            normalized += text[i];
        else if (i + 1 == text.size() || text[i + 1] != '\n')
            normalized += '\n';
    }
    document.Parse(normalized.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) return FileState::Damaged;
    const TiXmlElement* root = document.RootElement();
    // A document holding only comments or a declaration has no root element, so the null test must
    // come before the comparison, which is case-sensitive.
    if (!root || std::strcmp(root->Value(), kRootElement) != 0) return FileState::Damaged;
    return FileState::Good;
}

// A failed parse can leave nodes in the document; without Clear, RootElement could find an old
// root ahead of the new one. The document owns the linked nodes.
void startNewDocument(TiXmlDocument& document) {
    document.Clear();
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    document.LinkEndChild(new TiXmlElement(kRootElement));
}

}  // namespace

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
        // Clamping after each digit keeps `value` from overflowing however long the number is. The
        // limit is one above INT_MAX so that "-2147483648" still gives INT_MIN, while "2147483648"
        // is brought down to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

// The check runs on the trimmed copy, so " eng+deu " is accepted and returned as "eng+deu".
std::optional<std::string> recognitionLanguagesFrom(std::string_view text) {
    std::string languages = trimWhiteSpace(text);
    if (!tessaly::ocr::wellFormedLanguages(languages)) return std::nullopt;
    return languages;
}

std::string setAsideDamagedSettings(const std::string& path) {
    for (int number = 1; number < kMaxDamagedNames; ++number) {
        const std::string name =
            number == 1 ? path + kDamagedSuffix : path + "." + std::to_string(number) + kDamagedSuffix;
        // The rename is tried first and the name examined only after a failure, which leaves no
        // gap between a test and the rename for another file to take the name.
        if (fs::renameNoReplace(path, name)) return name;
        // A symbolic link is tested by itself because one whose target is gone still occupies the
        // name.
        const bool taken = fs::fileExists(name) || fs::isDirectory(name) || fs::isSymbolicLink(name);
        if (!taken) break;  // the rename failed for another reason than a clash
    }
    return std::string();
}

std::string damagedSettingsText(const std::string& path, const DamagedSettings& damaged) {
    // An empty keptAs means the file still lies at its old path, so the message names that path;
    // otherwise it names the new one.
    if (damaged.keptAs.empty())
        return "Tessaly could not read its settings file " + path + ", so the default settings are used.";
    return "Tessaly could not read its settings file, so the default settings are used.\nThe file was kept as " +
           damaged.keptAs + ".";
}

DamagedSettings readSettings(const std::string& path, SettingsValues& values) {
    // Reset before anything can return, so each early exit below leaves the defaults in `values`.
    values = {};
    DamagedSettings damaged;
    if (path.empty()) return damaged;
    fs::makeDirectories(fs::parentFolder(path));
    TiXmlDocument document;
    switch (loadDocument(path, document)) {
        case FileState::Missing: return damaged;
        case FileState::Damaged:
            damaged.found = true;
            // Once the file is renamed, the next save finds none at `path` and begins a new
            // document.
            damaged.keptAs = setAsideDamagedSettings(path);
            return damaged;
        case FileState::Good: break;
    }
    const TiXmlElement* root = document.RootElement();
    values.FormatStyle = childValue(root, kFormatStyle);
    values.ThousandSeparator = childValue(root, kThousandSeparator) != 0;
    values.OpenFileAfterConvert = childValue(root, kOpenAfterConvert) != 0;
    values.RecogniseScannedPages = childValue(root, kRecogniseScannedPages, 1) != 0;
    // An absent element keeps the default set at the top; one that is present but malformed gets
    // the same default through value_or.
    if (const std::optional<std::string> text = childText(root, kRecognitionLanguages))
        values.RecognitionLanguages = recognitionLanguagesFrom(*text).value_or(tessaly::ocr::kDefaultLanguages);
    values.MakeTables = childValue(root, kMakeTables, 1) != 0;
    return damaged;
}

bool writeSettings(const std::string& path, const SettingsValues& values, DamagedSettings* damaged) {
    if (damaged) *damaged = {};
    if (path.empty()) return false;
    fs::makeDirectories(fs::parentFolder(path));
    TiXmlDocument document;
    switch (loadDocument(path, document)) {
        case FileState::Good: break;
        case FileState::Missing: startNewDocument(document); break;
        case FileState::Damaged: {
            // Set aside before it is replaced; a file that cannot be set aside is not overwritten.
            const DamagedSettings found{true, setAsideDamagedSettings(path)};
            // Reported before the early return, so the caller learns of the damage even when
            // nothing is written.
            if (damaged) *damaged = found;
            if (found.keptAs.empty()) return false;
            startNewDocument(document);
            break;
        }
    }
    TiXmlElement* root = document.RootElement();

    const std::pair<const char*, std::string> entries[] = {
        {kFormatStyle, std::to_string(values.FormatStyle)},
        {kThousandSeparator, values.ThousandSeparator ? "1" : "0"},
        {kOpenAfterConvert, values.OpenFileAfterConvert ? "1" : "0"},
        {kRecogniseScannedPages, values.RecogniseScannedPages ? "1" : "0"},
        {kRecognitionLanguages, values.RecognitionLanguages},
        {kMakeTables, values.MakeTables ? "1" : "0"},
    };
    TiXmlNode* previous = nullptr;
    // `previous` is the element handled last, the anchor for the next missing one. In a file with
    // only ThousandSeparator, FormatStyle goes in before the root's first child, ThousandSeparator
    // is updated, and isopenfileafterconvert follows it.
    for (const auto& [name, value] : entries) {
        TiXmlElement* element = root->FirstChildElement(name);
        if (!element) {
            TiXmlElement fresh(name);
            // TinyXML inserts a copy of `fresh`, so the text must go into the returned node and
            // not into the local one. InsertBeforeChild needs an existing child, hence
            // InsertEndChild for an empty root.
            TiXmlNode* inserted = previous ? root->InsertAfterChild(previous, fresh)
                                           : (root->FirstChild() ? root->InsertBeforeChild(root->FirstChild(), fresh)
                                                                 : root->InsertEndChild(fresh));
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
    // The replacement is attempted only after a complete write; when either step fails, the
    // temporary file is removed and the save reports false.
    if (!fs::writeFile(temporary, printer.Str()) || !fs::replaceFile(temporary, path)) {
        fs::removeFile(temporary);
        return false;
    }
    return true;
}
