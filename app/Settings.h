#pragma once
// The preferences file Settings.xml in the user's application-data folder:
//
//   <settings>
//     <FormatStyle>0</FormatStyle>                       kept for compatibility, no behaviour
//     <ThousandSeparator>0</ThousandSeparator>           kept for compatibility, no behaviour
//     <isopenfileafterconvert>1</isopenfileafterconvert> open each converted file
//   </settings>
//
// Values are decimal integers; any nonzero number counts as on. Reading never reports an error: a
// missing or damaged file gives 0 for every value.

#include <string>

struct SettingsValues {
    int FormatStyle = 0;
    bool ThousandSeparator = false;
    bool OpenFileAfterConvert = false;
    bool operator==(const SettingsValues&) const = default;
};

// The application-data folder + "Tessaly/" ("" when no home folder is known).
std::string tessalyDataFolder();
// tessalyDataFolder() + "Settings.xml" and + "Tessaly.log".
std::string settingsFilePath();
std::string logFilePath();

// Reads the file into `values`. A missing or not well-formed file sets every value to 0. A file
// without a top-level "settings" element leaves the values as they were. Each of the three elements
// is looked up from the first child on; a missing one gives 0. The file's folder is created first.
void readSettings(const std::string& path, SettingsValues& values);

// Writes the values into the file, creating it (declaration and an empty "settings" element) when
// it does not exist or cannot be parsed. Elements already present are updated in place; missing ones
// are added after the element before them in the order FormatStyle, ThousandSeparator,
// isopenfileafterconvert. Other content of the file is kept. The file is replaced atomically.
// False when the file could not be written.
bool writeSettings(const std::string& path, const SettingsValues& values);

// The decimal value of an element's text: optional white space and sign, then leading digits;
// no digits give 0. Values beyond the int range are clamped.
int parseSettingValue(const char* text);
