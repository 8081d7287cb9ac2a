#pragma once
// The preferences file Settings.xml in the user's application-data folder:
//
//   <settings>
//     <FormatStyle>0</FormatStyle>                       kept for compatibility, no behaviour
//     <ThousandSeparator>0</ThousandSeparator>           kept for compatibility, no behaviour
//     <isopenfileafterconvert>1</isopenfileafterconvert> open each converted file
//     <RecogniseScannedPages>1</RecogniseScannedPages>   recognise the text of scanned pages
//     <RecognitionLanguages>eng</RecognitionLanguages>   their languages, Tesseract codes joined by '+'
//     <MakeTables>1</MakeTables>                         tables become PowerPoint tables
//   </settings>
//
// Values are decimal integers, except the languages; any nonzero number counts as on. A missing
// element gives 0, except that a missing RecogniseScannedPages or MakeTables gives on (recognition
// and tables are on unless the user turned them off, also in files written before the element
// existed) and missing or malformed RecognitionLanguages (see recognitionLanguagesFrom) give "eng".
// A missing file gives these defaults. A file that is there but is not such a document (not
// well-formed, cut short, empty, not XML at all, or with another top-level element) is damaged: it
// is never worked on or overwritten, but set aside under a free name ending in ".bad", so that the
// user's text stays available and the next save writes a complete file; its values are the
// defaults.

#include <optional>
#include <string>
#include <string_view>

#include "ocr/OcrEngine.h"

struct SettingsValues {
    int FormatStyle = 0;
    bool ThousandSeparator = false;
    bool OpenFileAfterConvert = false;
    bool RecogniseScannedPages = true;
    std::string RecognitionLanguages = tessaly::ocr::kDefaultLanguages;
    bool MakeTables = true;  // off: tables stay text boxes and rules
    bool operator==(const SettingsValues&) const = default;
};

// The application-data folder + "Tessaly/" ("" when no home folder is known).
std::string tessalyDataFolder();
// tessalyDataFolder() + "Settings.xml" and + "Tessaly.log".
std::string settingsFilePath();
std::string logFilePath();

// What became of a damaged settings file.
struct DamagedSettings {
    bool found = false;  // the file was damaged
    std::string keptAs;  // where it was set aside; "" when it could not be renamed
};

// Reads the file into `values`. A missing or damaged file sets every value to its default; a damaged
// one is set aside first (see setAsideDamagedSettings) and the result says so, for the caller to tell
// the user. Each element is looked up from the first child on; a missing one gives its default. The
// file's folder is created first.
DamagedSettings readSettings(const std::string& path, SettingsValues& values);

// Writes the values into the file, creating it (declaration and an empty "settings" element) when
// it does not exist. A damaged file is set aside first and the file started anew; when it cannot be
// set aside nothing is written (false), so its text is never lost. Elements already present are
// updated in place; missing ones are added after the element before them in the order FormatStyle,
// ThousandSeparator, isopenfileafterconvert, RecogniseScannedPages, RecognitionLanguages,
// MakeTables. Other content of the file is kept. The file is replaced atomically. False when the
// file could not be written. `damaged`, when given, receives what became of a damaged file.
bool writeSettings(const std::string& path, const SettingsValues& values, DamagedSettings* damaged = nullptr);

// Renames a damaged settings file to path + ".bad", or path + ".2.bad", ".3.bad", ... when that name
// is taken: an earlier damaged file is never replaced. Returns the new name, or "" when no rename
// succeeded.
std::string setAsideDamagedSettings(const std::string& path);

// The caption of the message box that tells the user about a damaged settings file.
constexpr const char* kDamagedSettingsCaption = "Warning";
// The words telling the user that the settings file was damaged and the default settings are used.
std::string damagedSettingsText(const std::string& path, const DamagedSettings& damaged);

// The decimal value of an element's text: optional white space and sign, then leading digits;
// no digits give 0. Values beyond the int range are clamped.
int parseSettingValue(const char* text);

// The recognition languages in `text` without the white space around them, when they are a
// well-formed list of Tesseract codes (ocr::wellFormedLanguages: "eng", "eng+deu"); nothing
// otherwise. The rule for the file's element and for what the user types alike.
std::optional<std::string> recognitionLanguagesFrom(std::string_view text);
