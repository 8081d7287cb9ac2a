/*
 * Checks how the settings are read from and written to an XML file in the user's data folder, and
 * what becomes of a file that cannot be used. The tests that touch files hold a TemporaryHome,
 * which must exist before settingsFilePath() is called, because the path follows the environment.
 * Most then call readSettings once to get the folder, put a file of their own there and compare
 * the values or the XML children after a read or a save. Values missing from a file take the
 * defaults, and a damaged file is moved aside under a new name before a complete one is written.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/model/Settings.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"

namespace {

using tessaly::platform::fileExists;
using tessaly::platform::readFile;
using tessaly::platform::writeFile;
using tessaly::testing::TempFolder;

// Points HOME at a temporary folder (and clears XDG_DATA_HOME) for one test.
class TemporaryHome {
public:
    // Both variables are saved before either is changed. The environment belongs to the whole
    // process, so tests that use this class must not run side by side in threads.
    TemporaryHome() {
        save("HOME", home_);
        save("XDG_DATA_HOME", dataHome_);
        ::setenv("HOME", folder_.path().c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
    }
    // Runs before folder_ is destroyed, so HOME no longer points at the temporary folder when that
    // goes away.
    ~TemporaryHome() {
        restore("HOME", home_);
        restore("XDG_DATA_HOME", dataHome_);
    }
    const TempFolder& folder() const { return folder_; }

private:
    // Copies the text at once, because the pointer from getenv may become invalid with the next
    // setenv. A variable that was not set leaves the slot empty.
    static void save(const char* name, std::optional<std::string>& slot) {
        if (const char* value = std::getenv(name)) slot = value;
    }
    static void restore(const char* name, const std::optional<std::string>& slot) {
        // An empty slot means the variable did not exist. It is removed again rather than set to
        // "", which other code could tell apart.
        if (slot)
            ::setenv(name, slot->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Declared first so that the folder exists when the constructor body puts its path into HOME.
    TempFolder folder_;
    std::optional<std::string> home_, dataHome_;
};

// Names and texts of the children of the first top-level element.
std::vector<std::pair<std::string, std::string>> childrenOf(const std::string& path, std::string* rootName = nullptr) {
    TiXmlDocument document;
    // A failed load is reported, and the function goes on to return what could be parsed, so a
    // broken file shows up as a mismatch in the caller as well.
    EXPECT_TRUE(document.LoadFile(path.c_str())) << path;
    std::vector<std::pair<std::string, std::string>> children;
    const TiXmlElement* root = document.RootElement();
    // Without a root element the list is empty and rootName keeps its old value.
    if (!root) return children;
    if (rootName) *rootName = root->Value();
    // Comments and loose text between the elements are skipped. An element without text gives "",
    // since GetText() returns null for it.
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
        children.emplace_back(child->Value(), child->GetText() ? child->GetText() : "");
    return children;
}

// TinyXML accepts more than one element at the top level, so a save that appended a second
// settings element would still load. This count exposes it. The result of LoadFile is ignored, but
// a file that does not exist gives 0 and fails a check for 1.
int countTopLevelElements(const std::string& path) {
    TiXmlDocument document;
    document.LoadFile(path.c_str());
    int count = 0;
    for (const TiXmlElement* element = document.FirstChildElement(); element; element = element->NextSiblingElement())
        ++count;
    return count;
}

TEST(Settings, LiveInTheUsersDataFolder) {
    TemporaryHome home;
    // The folder's path already ends in a slash, so the parts are joined without one.
    EXPECT_EQ(settingsFilePath(), home.folder().path() + ".local/share/Tessaly/Settings.xml");
    EXPECT_EQ(logFilePath(), home.folder().path() + ".local/share/Tessaly/Tessaly.log");
    ::setenv("XDG_DATA_HOME", (home.folder().path() + "data").c_str(), 1);
    // XDG_DATA_HOME takes the place of ".local/share" under HOME. Its value has no trailing slash
    // here, so the missing one has to be put in.
    EXPECT_EQ(settingsFilePath(), home.folder().path() + "data/Tessaly/Settings.xml");
}

TEST(Settings, FirstStartReadsTheDefaultsAndCreatesNoFile) {
    TemporaryHome home;
    // Each field starts with something other than its default, so a field that the reading left
    // alone would be noticed.
    SettingsValues values{1, true, true, false, "deu", false};
    readSettings(settingsFilePath(), values);
    EXPECT_EQ(values, (SettingsValues{0, false, false, true, "eng", true}));
    // Reading creates the folder but not the file. Later tests call readSettings for this effect
    // before they write a file of their own.
    EXPECT_FALSE(fileExists(settingsFilePath()));
    EXPECT_TRUE(tessaly::platform::isDirectory(home.folder().path() + ".local/share/Tessaly"));
}

TEST(Settings, SavingWritesOneSettingsElementWithTheValuesInOrder) {
    TemporaryHome home;
    const std::string path = settingsFilePath();
    // The values are given by position, in the same order as the elements expected in the file
    // below.
    ASSERT_TRUE(writeSettings(path, {0, false, true, false, "eng+deu", false}));
    std::string rootName;
    // The children are compared as a list, so their order counts as well as their texts.
    const auto children = childrenOf(path, &rootName);
    EXPECT_EQ(rootName, "settings");
    EXPECT_EQ(countTopLevelElements(path), 1);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"FormatStyle", "0"},           {"ThousandSeparator", "0"},          {"isopenfileafterconvert", "1"},
        {"RecogniseScannedPages", "0"}, {"RecognitionLanguages", "eng+deu"}, {"MakeTables", "0"}};
    EXPECT_EQ(children, expected);
    std::string text;
    ASSERT_TRUE(readFile(path, text));
    // The XML declaration does not appear among the parsed elements, so the raw text is searched,
    // and it must stand at position 0.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>", 0), 0u) << text;

    SettingsValues values;
    readSettings(path, values);
    EXPECT_EQ(values, (SettingsValues{0, false, true, false, "eng+deu", false}));
}

TEST(Settings, SavingAgainUpdatesInPlaceWithoutDuplicates) {
    TemporaryHome home;
    const std::string path = settingsFilePath();
    ASSERT_TRUE(writeSettings(path, {0, false, true, false, "deu", false}));
    // The second save changes all six values, and the third repeats it unchanged. Neither may add
    // an element next to the existing one.
    ASSERT_TRUE(writeSettings(path, {1, true, false, true, "fra", true}));
    ASSERT_TRUE(writeSettings(path, {1, true, false, true, "fra", true}));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"FormatStyle", "1"},           {"ThousandSeparator", "1"},      {"isopenfileafterconvert", "0"},
        {"RecogniseScannedPages", "1"}, {"RecognitionLanguages", "fra"}, {"MakeTables", "1"}};
    EXPECT_EQ(childrenOf(path), expected);
    EXPECT_EQ(countTopLevelElements(path), 1);
    // No file with the ending ".new" may be left beside the settings after a save.
    EXPECT_FALSE(fileExists(path + ".new"));
}

TEST(Settings, SavingKeepsOtherContentAndFillsInMissingValues) {
    TemporaryHome home;
    const std::string path = settingsFilePath();
    SettingsValues scratch;
    readSettings(path, scratch);  // creates the folder
    // Out of order, one value missing, one foreign element.
    ASSERT_TRUE(writeFile(path,
                          "<?xml version=\"1.0\" ?>\n<settings><isopenfileafterconvert>0</isopenfileafterconvert>"
                          "<Extra>keep</Extra><FormatStyle>1</FormatStyle></settings>"));
    // Both values already in the file are reversed, 1 to 0 and 0 to 1, and ThousandSeparator is
    // added. The three fields not named here keep the defaults of SettingsValues.
    ASSERT_TRUE(writeSettings(path, {0, true, true}));
    const auto children = childrenOf(path);
    // A count of exactly 1 rules out both a lost element and a second one of the same name,
    // wherever it stands among the others.
    auto count = [&](const std::string& name) {
        return std::count_if(children.begin(), children.end(), [&](const auto& c) { return c.first == name; });
    };
    EXPECT_EQ(count("isopenfileafterconvert"), 1);
    EXPECT_EQ(count("FormatStyle"), 1);
    EXPECT_EQ(count("ThousandSeparator"), 1);
    EXPECT_EQ(count("Extra"), 1);
    SettingsValues values;
    readSettings(path, values);
    EXPECT_EQ(values, (SettingsValues{0, true, true}));
}

// A file written before recognition and tables could be chosen: it reads as recognition on in "eng"
// and tables on, and a save adds the three elements after the older ones, keeping everything else
// as it was.
TEST(Settings, AnOlderFileRecognisesAndKeepsItsContentWhenSaved) {
    TemporaryHome home;
    const std::string path = settingsFilePath();
    SettingsValues values;
    readSettings(path, values);  // creates the folder
    ASSERT_TRUE(writeFile(path,
                          "<?xml version=\"1.0\" ?>\r\n<settings>\r\n    <FormatStyle>1</FormatStyle>\r\n"
                          "    <ThousandSeparator>0</ThousandSeparator>\r\n"
                          "    <isopenfileafterconvert>1</isopenfileafterconvert>\r\n"
                          "    <Extra>keep</Extra>\r\n</settings>\r\n"));
    // The file has none of the three newer elements, so they must come from the defaults, while
    // the first three come from the file.
    readSettings(path, values);
    EXPECT_EQ(values, (SettingsValues{1, false, true, true, "eng", true}));

    // All three are set away from their defaults, so the last read can only give them back if they
    // were really written.
    values.RecogniseScannedPages = false;
    values.RecognitionLanguages = "chi_sim+eng";
    values.MakeTables = false;
    ASSERT_TRUE(writeSettings(path, values));
    // The new elements go straight after isopenfileafterconvert and therefore before Extra, which
    // moves to the end with its text intact.
    const std::vector<std::pair<std::string, std::string>> expected = {{"FormatStyle", "1"},
                                                                       {"ThousandSeparator", "0"},
                                                                       {"isopenfileafterconvert", "1"},
                                                                       {"RecogniseScannedPages", "0"},
                                                                       {"RecognitionLanguages", "chi_sim+eng"},
                                                                       {"MakeTables", "0"},
                                                                       {"Extra", "keep"}};
    EXPECT_EQ(childrenOf(path), expected);
    SettingsValues again;
    readSettings(path, again);
    EXPECT_EQ(again, values);
}

TEST(Settings, ReadingFollowsTheFileText) {
    struct Case {
        const char* name;
        const char* document;
        // What the caller's struct holds before the read. No field of it may survive: an element
        // that is missing from the file gives the default, not the old value.
        SettingsValues before;
        SettingsValues expected;
    };
    // An absent element and one without digits are different things. RecogniseScannedPages and
    // MakeTables are on when absent, but "no" or "off" reads as 0 and turns them off. For switches
    // any number other than 0 tried here counts as on, while FormatStyle keeps its number, such as
    // 3. An expected value of {} stands for the defaults.
    const Case cases[] = {
        {"two counts as on",
         "<settings><isopenfileafterconvert>2</isopenfileafterconvert></settings>",
         {},
         {0, false, true}},
        {"all three",
         "<settings><FormatStyle>1</FormatStyle><ThousandSeparator>1</ThousandSeparator>"
         "<isopenfileafterconvert>1</isopenfileafterconvert></settings>",
         {},
         {1, true, true}},
        {"missing elements give 0, recognition on in eng, tables on",
         "<settings><FormatStyle>3</FormatStyle></settings>",
         {1, true, true, false, "deu", false},
         {3, false, false, true, "eng", true}},
        {"no digits give 0", "<settings><isopenfileafterconvert>yes</isopenfileafterconvert></settings>", {}, {}},
        {"leading digits count",
         "<settings><isopenfileafterconvert> 7abc</isopenfileafterconvert></settings>",
         {},
         {0, false, true}},
        {"values left from before are not kept", "<settings/>", {1, true, true, false, "deu", false}, {}},
        {"recognition off in two languages",
         "<settings><RecogniseScannedPages>0</RecogniseScannedPages>"
         "<RecognitionLanguages>eng+deu</RecognitionLanguages></settings>",
         {},
         {0, false, false, false, "eng+deu"}},
        {"recognition element without digits is off",
         "<settings><RecogniseScannedPages>no</RecogniseScannedPages></settings>",
         {},
         {0, false, false, false, "eng"}},
        {"recognition two counts as on",
         "<settings><RecogniseScannedPages>2</RecogniseScannedPages></settings>",
         {0, false, false, false, "deu"},
         {}},
        {"tables off", "<settings><MakeTables>0</MakeTables></settings>", {}, {0, false, false, true, "eng", false}},
        {"tables element without digits is off",
         "<settings><MakeTables>off</MakeTables></settings>",
         {},
         {0, false, false, true, "eng", false}},
        {"tables two counts as on",
         "<settings><MakeTables>2</MakeTables></settings>",
         {0, false, false, true, "eng", false},
         {}},
        {"white space around the languages is dropped",
         "<settings><RecognitionLanguages>\n  fra+spa \n</RecognitionLanguages></settings>",
         {},
         {0, false, false, true, "fra+spa"}},
    };
    for (const Case& c : cases) {
        // A new home for each case, so no file from the case before is found.
        TemporaryHome home;
        const std::string path = settingsFilePath();
        SettingsValues scratch;
        readSettings(path, scratch);  // creates the folder
        ASSERT_TRUE(writeFile(path, c.document));
        SettingsValues values = c.before;
        readSettings(path, values);
        EXPECT_EQ(values, c.expected) << c.name;
    }
}

// What a file that Tessaly wrote with the preference on holds, and the values saved after it.
const std::vector<std::pair<std::string, std::string>> kSavedChildren = {
    {"FormatStyle", "0"},           {"ThousandSeparator", "0"},      {"isopenfileafterconvert", "1"},
    {"RecogniseScannedPages", "1"}, {"RecognitionLanguages", "eng"}, {"MakeTables", "1"}};

// Reads the raw bytes without an XML parser, as is needed for files that are not valid XML.
std::string contentsOf(const std::string& path) {
    std::string text;
    EXPECT_TRUE(readFile(path, text)) << path;
    return text;
}

TEST(Settings, ADamagedFileIsSetAsideWithItsBytesAndTheDefaultsAreUsed) {
    const struct {
        const char* name;
        // A std::string rather than a char pointer, because one case holds a NUL byte in the
        // middle. That case is put together from three parts, since a plain literal would be cut
        // off at the NUL.
        std::string bytes;
    } cases[] = {
        {"cut in an element", "<?xml version=\"1.0\" ?>\r\n<settings>\r\n    <isopenfileafterconvert>1</isopen"},
        {"cut before the closing tag", "<settings><isopenfileafterconvert>1</isopenfileafterconvert>"},
        {"another top-level element", "<prefs><isopenfileafterconvert>1</isopenfileafterconvert><x/></prefs>"},
        {"not XML at all", "isopenfileafterconvert=1\n"},
        {"empty", ""},
        {"a NUL byte inside", std::string("<settings><FormatStyle>1</FormatStyle>") + '\0' + "<Mine/></settings>"},
    };
    // Damage means more than broken XML here: a well-formed file whose top element is not settings
    // is treated alike, and so is an empty file. A file that does not exist is not damage, as the
    // second reading below shows.
    for (const auto& c : cases) {
        TemporaryHome home;
        const std::string path = settingsFilePath();
        SettingsValues scratch;
        readSettings(path, scratch);  // creates the folder
        ASSERT_TRUE(writeFile(path, c.bytes));

        SettingsValues values{1, true, true, false, "deu"};
        const DamagedSettings damaged = readSettings(path, values);
        EXPECT_EQ(values, SettingsValues{}) << c.name;
        EXPECT_TRUE(damaged.found) << c.name;
        EXPECT_EQ(damaged.keptAs, path + ".bad") << c.name;
        // The bytes must be those that were there before, NUL included, so the file is kept as it
        // was and not written anew from what could be parsed.
        EXPECT_EQ(contentsOf(path + ".bad"), c.bytes) << c.name;
        EXPECT_FALSE(fileExists(path)) << c.name;

        // Told once: the next reading finds no file, and a save writes a complete one.
        EXPECT_FALSE(readSettings(path, values).found) << c.name;
        // Nothing is at the path by now, so the save has nothing to set aside and must report
        // that.
        DamagedSettings atSave;
        ASSERT_TRUE(writeSettings(path, {0, false, true}, &atSave)) << c.name;
        EXPECT_FALSE(atSave.found) << c.name;
        std::string rootName;
        EXPECT_EQ(childrenOf(path, &rootName), kSavedChildren) << c.name;
        EXPECT_EQ(rootName, "settings") << c.name;
        EXPECT_EQ(countTopLevelElements(path), 1) << c.name;
        EXPECT_FALSE(readSettings(path, values).found) << c.name;
        EXPECT_EQ(values, (SettingsValues{0, false, true})) << c.name;
        // Checked once more at the end, because the save and the readings since then must not
        // touch the file that was set aside.
        EXPECT_EQ(contentsOf(path + ".bad"), c.bytes) << c.name;
    }
}

TEST(Settings, EachDamagedFileGetsAFreeNameAndSavingSetsOneAsideToo) {
    TemporaryHome home;
    const std::string path = settingsFilePath();
    SettingsValues values;
    // Creates the folder, so that the damaged files can be written below.
    readSettings(path, values);
    const std::string first = "<settings><FormatStyle>1</Form";
    // Complete XML with the wrong top element, in contrast to the other two, which are cut off.
    const std::string second = "<other/>";
    const std::string third = "<settings";

    ASSERT_TRUE(writeFile(path, first));
    // The first file takes ".bad", and the next ones count from 2: ".2.bad", then ".3.bad".
    // Reading and saving share this numbering, and no file set aside earlier is overwritten.
    EXPECT_EQ(readSettings(path, values).keptAs, path + ".bad");
    ASSERT_TRUE(writeFile(path, second));
    EXPECT_EQ(readSettings(path, values).keptAs, path + ".2.bad");
    // Damaged after it was read: the save sets it aside before writing anew.
    ASSERT_TRUE(writeFile(path, third));
    DamagedSettings atSave;
    ASSERT_TRUE(writeSettings(path, {0, false, true}, &atSave));
    EXPECT_TRUE(atSave.found);
    EXPECT_EQ(atSave.keptAs, path + ".3.bad");

    // All three are compared at the end, when any overwriting by a later step would have happened.
    EXPECT_EQ(contentsOf(path + ".bad"), first);
    EXPECT_EQ(contentsOf(path + ".2.bad"), second);
    EXPECT_EQ(contentsOf(path + ".3.bad"), third);
    EXPECT_EQ(childrenOf(path), kSavedChildren);
}

// Malformed languages in the file read as "eng"; the same rule takes what the user types.
TEST(Settings, RecognitionLanguagesMustBeCodesJoinedByPlus) {
    // Blanks round the whole text are dropped, but one between two codes makes it invalid. An
    // empty code, as in "eng+", "+eng" or "eng++deu", spoils the whole text instead of being left
    // out, and so do a comma, dots and slashes, or letters beyond ASCII.
    const std::pair<const char*, const char*> cases[] = {
        // text, the languages taken ("" for none)
        {"eng", "eng"},
        {"eng+deu", "eng+deu"},
        {"chi_sim+jpn", "chi_sim+jpn"},
        {"  deu\t", "deu"},
        {"", ""},
        {"   ", ""},
        {"eng+", ""},
        {"+eng", ""},
        {"eng++deu", ""},
        {"eng deu", ""},
        {"eng,deu", ""},
        {"../eng", ""},
        {"eng\xc3\xa9", ""},
    };
    for (const auto& [text, expected] : cases) {
        // The function returns an empty optional for a text it refuses, which value_or turns into
        // the "" of the table.
        EXPECT_EQ(recognitionLanguagesFrom(text).value_or(""), expected) << '"' << text << '"';

        TemporaryHome home;
        const std::string path = settingsFilePath();
        SettingsValues values;
        readSettings(path, values);  // creates the folder
        // The file is built with TinyXML rather than as a string, so the library takes care of any
        // escaping of the text.
        TiXmlDocument document;
        // The elements are created with new and not deleted here, because LinkEndChild hands them
        // over to their parent and the document frees the whole tree.
        auto* root = new TiXmlElement("settings");
        auto* languages = new TiXmlElement("RecognitionLanguages");
        languages->LinkEndChild(new TiXmlText(text));
        root->LinkEndChild(languages);
        document.LinkEndChild(root);
        ASSERT_TRUE(document.SaveFile(path.c_str()));
        // Neither "fra" nor any text with it is in the table, so a value left over from before the
        // read would be noticed.
        values.RecognitionLanguages = "fra";
        readSettings(path, values);
        // Where the table has "" the text is refused, and the file then reads as the default
        // "eng", not as no language.
        EXPECT_EQ(values.RecognitionLanguages, *expected ? expected : "eng") << '"' << text << '"';
    }
}

// Blanks in front and a sign are accepted, and reading stops at the first character that is no
// digit, so "12ab" gives 12. Numbers beyond the range of int stop at its ends. The lowest one is
// written as -2147483647 - 1 because 2147483648 by itself does not fit in an int.
TEST(Settings, ParseSettingValue) {
    const std::pair<const char*, int> cases[] = {
        {"0", 0},
        {"1", 1},
        {"2", 2},
        {"  42", 42},
        {"12ab", 12},
        {"-3", -3},
        {"+5", 5},
        {"", 0},
        {"abc", 0},
        {"99999999999999", 2147483647},
        {"-99999999999999", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseSettingValue(text), expected) << text;
    // A null pointer has to give 0 as well, which is what TinyXML's GetText() returns for an
    // element without text.
    EXPECT_EQ(parseSettingValue(nullptr), 0);
}

}  // namespace
