// Converting from the window and the caption menu on the virtual display: a listed corpus file is
// converted by the convert button into a valid package, scanned pages are recognised as the
// preferences say, and the caption menu's rows open the about box and quit the program.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TessalyFixture.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/ScannedPdf.h"

namespace tessaly::testing {
namespace {

// Inside the convert button (right of the status bar, left of the option-panel toggle).
constexpr int kConvertX = kFullWidth - 10 - 34 - 10 - 100;
// The caption menu: 26-pixel rows and 7-pixel separators, opening at the menu button's left edge,
// 5 pixels above its bottom (46 high, 1 from the top).
constexpr int kMenuRowHeight = 26;
constexpr int kMenuSeparatorHeight = 7;
constexpr int kMenuLeftFromRight = 1 + 3 * 44;
constexpr int kMenuTop = 1 + 46 - 5;
constexpr const char* kCorpusName = "slide-chart-widescreen-1.pdf";  // a corpus file of one slide-like page
constexpr const char* kLongCorpusName = "slides-impress-1.pdf";      // 38 pages: a batch that lasts a while
constexpr Milliseconds kConvertTimeout{60000};

// The shared corpus file beside the source tree (the tests' default shared folder).
std::string corpusFile(const char* name = kCorpusName) {
    const std::string self = __FILE__;
    const std::string suffix = "tests/app/gui/BatchWindowTest.cpp";
    const std::string sourceDir = self.size() > suffix.size() ? self.substr(0, self.size() - suffix.size()) : "./";
    return sourceDir + "../shared/corpus/" + name;
}

// Every .pptx below a folder.
std::vector<std::string> packagesBelow(const TempFolder& temp, const std::string& folder) {
    const std::string list = temp.file("packages.txt");
    runCommand("find '" + folder + "' -name '*.pptx' > '" + list + "' 2>/dev/null");
    std::ifstream in(list);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);) found.push_back(line);
    return found;
}

// Opens the caption menu and clicks the row at `index` of the ten (separators counted).
void chooseMenuRow(unsigned long mainWindow, int index, int separatorsAbove) {
    clickInWindow(mainWindow, kMenuX, kCaptionMiddle);
    const auto geometry = windowGeometry(mainWindow);
    ASSERT_TRUE(geometry);
    const int commandRowsAbove = index - separatorsAbove;
    const int y = geometry->y + kMenuTop + commandRowsAbove * kMenuRowHeight + separatorsAbove * kMenuSeparatorHeight +
                  kMenuRowHeight / 2;
    runTool({"xdotool", "mousemove", std::to_string(geometry->x + kFullWidth - kMenuLeftFromRight + 60),
             std::to_string(y)});
    runTool({"xdotool", "click", "1"});
}

TEST_F(TessalyWindow, ConvertsAListedFileIntoAValidPackage) {
    const std::string source = temp_.file("widescreen.pdf");
    if (!platform::fileExists(corpusFile())) GTEST_SKIP() << "no corpus at " << corpusFile();
    ASSERT_TRUE(platform::copyFile(corpusFile(), source)) << corpusFile();
    // The option panel's default output folder exists, so no folder browser opens.
    const std::string output = home_ + "/Documents/Kestrane/Tessaly/";
    ASSERT_TRUE(platform::makeDirectories(output));

    ChildProcess tessaly;
    ASSERT_TRUE(start(tessaly, {source}));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitForPixel(window, 537 + 30, 48 + 40, 0xF5F5F5)) << "the file was not listed";
    const auto idleButton = windowPixel(window, kConvertX, kStatusMiddle);
    ASSERT_TRUE(idleButton);

    clickInWindow(window, kConvertX, kStatusMiddle);
    ASSERT_TRUE(waitUntil([&] { return readText(logFile()).find("Converted " + source) != std::string::npos; },
                          kConvertTimeout))
        << readText(logFile());
    keepScreenshot(window, "tessaly-converted-row.png");

    const std::vector<std::string> packages = packagesBelow(temp_, output);
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_NE(readText(logFile()).find(packages[0]), std::string::npos);
    EXPECT_EQ(validatePptx(packages[0]), "");
    // The batch has ended: the button shows "Convert" again (its normal image once the pointer leaves).
    runTool({"xdotool", "mousemove", "--window", std::to_string(window), "300", std::to_string(kCaptionMiddle)});
    EXPECT_TRUE(waitForPixel(window, kConvertX, kStatusMiddle, *idleButton));
}

// The window program writes no trace unless asked to; asked to, it still never shows a password.
TEST_F(TessalyWindow, TraceIsOffByDefaultAndNeverShowsAPassword) {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    builder.addPage("BT /F1 24 Tf 72 700 Td (Confidential memo text) Tj ET");
    const std::string plain = temp_.file("memo.pdf");
    ASSERT_TRUE(platform::writeFile(plain, builder.build()));
    const std::string locked = temp_.file("locked.pdf");
    ASSERT_EQ(runCommand("qpdf --encrypt user-secret owner-secret 256 -- '" + plain + "' '" + locked + "'"), 0);
    const std::string output = home_ + "/Documents/Kestrane/Tessaly/";
    ASSERT_TRUE(platform::makeDirectories(output));

    const auto convertAll = [&](unsigned long window, const std::string& source) {
        clickInWindow(window, kConvertX, kStatusMiddle);
        return waitUntil([&] { return readText(logFile()).find("Converted " + source) != std::string::npos; },
                         kConvertTimeout);
    };
    const auto closeWindow = [&](ChildProcess& tessaly, unsigned long window) {
        clickInWindow(window, kCloseX, kCaptionMiddle);
        EXPECT_TRUE(tessaly.waitForExit(kActionTimeout));
    };

    // Trace off: nothing of the object family and nothing of the document on standard error.
    const std::string quiet = temp_.file("quiet.txt");
    {
        ChildProcess tessaly;
        ASSERT_TRUE(start(tessaly, {plain}, {}, quiet));
        const unsigned long window = waitForMainWindow();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(convertAll(window, plain)) << readText(logFile());
        closeWindow(tessaly, window);
    }
    EXPECT_EQ(readText(quiet).find("[KSFoundation]"), std::string::npos);
    EXPECT_EQ(readText(quiet).find("Confidential"), std::string::npos);

    // Trace on, an encrypted file added through the password dialog and converted.
    const std::string traced = temp_.file("traced.txt");
    {
        ChildProcess tessaly;
        ASSERT_TRUE(start(tessaly, {locked}, {"TESSALY_TRACE=1"}, traced));
        const unsigned long window = waitForMainWindow();
        ASSERT_NE(window, 0u);
        std::vector<unsigned long> dialogs;
        ASSERT_TRUE(waitUntil([&] { return !(dialogs = findVisibleWindows("Password")).empty(); }, kStartTimeout));
        constexpr int kBoxX = 195 + 115, kBoxY = 127 + 11, kFinishX = 350 + 55, kFinishY = 206 + 13;
        clickInWindow(dialogs[0], kBoxX, kBoxY);
        runTool({"xdotool", "type", "--delay", "20", "user-secret"});
        // "Finish" is enabled by a timer once the box holds text: click until the dialog is gone.
        ASSERT_TRUE(waitUntil(
            [&] {
                clickInWindow(dialogs[0], kFinishX, kFinishY);
                return waitUntil([&] { return findVisibleWindows("Password").empty(); }, Milliseconds{1500});
            },
            kActionTimeout));
        ASSERT_TRUE(convertAll(window, locked)) << readText(logFile());
        closeWindow(tessaly, window);
    }
    const std::string trace = readText(traced);
    EXPECT_NE(trace.find("[KSFoundation]"), std::string::npos);
    EXPECT_NE(trace.find("<secret>"), std::string::npos);
    EXPECT_EQ(trace.find("user-secret"), std::string::npos);
    EXPECT_EQ(readText(logFile()).find("user-secret"), std::string::npos);
}

// Convert pressed during a batch cancels it before the next page; pressed again it starts a new batch
// from the first row; confirming the exit question during that batch stops it, writes the package
// with the pages done and closes the program.
TEST_F(TessalyWindow, CancelThenExitDuringABatch) {
    const std::string source = temp_.file("long.pdf");
    if (!platform::fileExists(corpusFile(kLongCorpusName)))
        GTEST_SKIP() << "no corpus at " << corpusFile(kLongCorpusName);
    ASSERT_TRUE(platform::copyFile(corpusFile(kLongCorpusName), source));
    const std::string output = home_ + "/Documents/Kestrane/Tessaly/";
    ASSERT_TRUE(platform::makeDirectories(output));

    ChildProcess tessaly;
    ASSERT_TRUE(start(tessaly, {source}));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u);
    auto logHas = [&](const std::string& text) { return readText(logFile()).find(text) != std::string::npos; };
    ASSERT_TRUE(waitUntil([&] { return logHas("Added " + source); }, kActionTimeout)) << "the file was not listed";

    clickInWindow(window, kConvertX, kStatusMiddle);
    ASSERT_TRUE(waitUntil([&] { return logHas("Batch started"); }, kActionTimeout));
    clickInWindow(window, kConvertX, kStatusMiddle);
    ASSERT_TRUE(waitUntil([&] { return logHas("Batch cancelled"); }, kConvertTimeout)) << readText(logFile());
    EXPECT_TRUE(packagesBelow(temp_, output).empty());

    clickInWindow(window, kConvertX, kStatusMiddle);
    ASSERT_TRUE(waitUntil(
        [&] { return readText(logFile()).rfind("Batch started") > readText(logFile()).find("Batch cancelled"); },
        kActionTimeout));
    clickInWindow(window, kCloseX, kCaptionMiddle);
    std::vector<unsigned long> question;
    ASSERT_TRUE(waitUntil([&] { return !(question = findVisibleWindows("Warning")).empty(); }, kActionTimeout));
    // Enter in the focused question chooses the default, OK; pressed again should the question not have
    // taken the first key yet.
    const auto questionGone = [] { return findVisibleWindows("Warning").empty(); };
    ASSERT_TRUE(waitUntil(
        [&] {
            runTool({"xdotool", "windowfocus", "--sync", std::to_string(question[0])});
            runTool({"xdotool", "key", "Return"});
            runTool({"xdotool", "keyup", "Return"});
            return waitUntil(questionGone, Milliseconds{1000});
        },
        kActionTimeout));

    const auto code = tessaly.waitForExit(kConvertTimeout);
    ASSERT_TRUE(code) << "the program did not close after the batch stopped\n" << readText(logFile());
    EXPECT_EQ(*code, 0);
    EXPECT_TRUE(logHas("Batch stopped for the exit")) << readText(logFile());
    const std::vector<std::string> packages = packagesBelow(temp_, output);
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(validatePptx(packages[0]), "");
}

// A batch recognises scanned pages as the preferences say when it starts: off as the settings file
// has it, then on once the dialog turned it on. The file's choice of no tables holds for both.
TEST_F(TessalyWindow, ABatchRecognisesScannedPagesAsThePreferencesSay) {
    const std::string source = temp_.file("scan.pdf");
    ASSERT_TRUE(writeScannedPdf(source));
    ASSERT_TRUE(platform::makeDirectories(platform::parentFolder(settingsFile())));
    ASSERT_TRUE(platform::writeFile(
        settingsFile(),
        "<settings><RecogniseScannedPages>0</RecogniseScannedPages><MakeTables>0</MakeTables></settings>\n"));
    const std::string output = home_ + "/Documents/Kestrane/Tessaly/";
    ASSERT_TRUE(platform::makeDirectories(output));

    ChildProcess tessaly;
    ASSERT_TRUE(start(tessaly, {source}));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitForPixel(window, 537 + 30, 48 + 40, 0xF5F5F5)) << "the file was not listed";
    // Converts the list and returns the first slide of the package made, "" when none was.
    const auto convertAndReadSlide = [&](size_t conversionsBefore) {
        clickInWindow(window, kConvertX, kStatusMiddle);
        const std::string converted = "Converted " + source + " to ";
        std::string log;
        const bool done = waitUntil(
            [&] {
                log = readText(logFile());
                size_t count = 0;
                for (size_t at = log.find(converted); at != std::string::npos; at = log.find(converted, at + 1))
                    ++count;
                return count > conversionsBefore;
            },
            kConvertTimeout);
        EXPECT_TRUE(done) << log;
        if (!done) return std::string();
        const size_t start = log.rfind(converted) + converted.size();
        const std::string package = log.substr(start, log.find('\n', start) - start);
        const std::string slide = temp_.file("slide.xml");
        runCommand("unzip -p '" + package + "' ppt/slides/slide1.xml > '" + slide + "'");
        return readText(slide);
    };
    const auto hasWords = [](const std::string& slide) {
        for (const std::string& word : scannedPageWords())
            if (slide.find(word) == std::string::npos) return false;
        return true;
    };

    const std::string off = convertAndReadSlide(0);
    EXPECT_NE(off.find("<p:pic>"), std::string::npos) << off;
    EXPECT_FALSE(hasWords(off)) << off;
    EXPECT_NE(readText(logFile()).find("scanned pages left as pictures; tables left as text boxes and rules"),
              std::string::npos);

    chooseMenuItem(window, kMenuPreferencesRow);
    std::vector<unsigned long> dialogs;
    ASSERT_TRUE(waitUntil([&] { return !(dialogs = findVisibleWindows("Settings")).empty(); }, kActionTimeout));
    clickInWindow(dialogs[0], kSettingsCheckX, kSettingsRecogniseY);
    clickInWindow(dialogs[0], kSettingsOkX, kSettingsOkY);
    ASSERT_TRUE(waitUntil([&] { return findVisibleWindows("Settings").empty(); }, kActionTimeout));

    const std::string on = convertAndReadSlide(1);
    EXPECT_TRUE(hasWords(on)) << on;
    EXPECT_NE(readText(logFile()).find("scanned pages recognised in eng; tables left as text boxes and rules"),
              std::string::npos);
}

TEST_F(TessalyWindow, CaptionMenuOpensTheAboutBoxAndQuits) {
    ChildProcess tessaly;
    ASSERT_TRUE(start(tessaly));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitForPixel(window, 300, kCaptionMiddle, 0xEDEFEE));

    // "About Kestrane" is the ninth row, below two separators.
    chooseMenuRow(window, 8, 2);
    std::vector<unsigned long> about;
    ASSERT_TRUE(waitUntil([&] { return !(about = findVisibleWindows("About Kestrane")).empty(); }, kActionTimeout));
    EXPECT_TRUE(waitUntil([&] { return windowPixel(about[0], 5, 5) == 0xFFFFFFu; }, kActionTimeout));
    keepScreenshot(about[0], "tessaly-about-box.png");
    pressKeyInWindow(about[0], "Escape");
    EXPECT_TRUE(waitUntil([&] { return findVisibleWindows("About Kestrane").empty(); }, kActionTimeout));
    EXPECT_TRUE(tessaly.running());

    // "Quit this App", the last row, closes the program.
    chooseMenuRow(window, 9, 2);
    const auto code = tessaly.waitForExit(kStartTimeout);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace tessaly::testing
