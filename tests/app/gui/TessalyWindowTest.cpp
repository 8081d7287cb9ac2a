// The window program on a private virtual display: its window, the option-panel toggle, the
// single-instance rule, the preferences round trips, a damaged settings file and the exit. Each test
// starts `tessaly` with a temporary HOME and runtime folder and drives it with xdotool.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TessalyFixture.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/PdfBuilder.h"

namespace tessaly::testing {
namespace {

// Opens the caption menu and picks its first row ("Preferences...").
void openPreferences(unsigned long mainWindow) { chooseMenuItem(mainWindow, kMenuPreferencesRow); }

// A one-page PDF in the test's folder.
std::string onePagePdf(const TempFolder& temp, const std::string& name) {
    PdfBuilder builder;
    builder.addPage("0 0 1 rg 0 0 200 100 re f", 200, 100);
    const std::string path = temp.file(name);
    EXPECT_TRUE(builder.writeTo(path));
    return path;
}

TEST_F(TessalyWindow, ShowsItsSkinnedPanelsWithTheRowControlsDisabled) {
    ChildProcess tessaly;
    ASSERT_TRUE(start(tessaly));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u) << "no 786 x 572 Tessaly window appeared";

    // Painted: caption colour in the caption bar, white empty-list panel, border line at the left edge.
    ASSERT_TRUE(waitForPixel(window, 300, kCaptionMiddle, 0xEDEFEE));
    keepScreenshot(window, "tessaly-main-window.png");
    EXPECT_EQ(windowPixel(window, 500, kStatusMiddle), 0xEDEFEEu);  // status bar background
    EXPECT_EQ(windowPixel(window, 50, 300), 0xFFFFFFu);             // empty-list panel
    EXPECT_EQ(windowPixel(window, 0, 300), 0xD8DCE0u);              // the window's left border line
    EXPECT_EQ(windowPixel(window, 537 + 30, 48 + 40), 0xE3E3E3u);   // empty preview frame
    EXPECT_EQ(windowPixel(window, 537 + 5, 48 + 250), 0xF0F0F0u);   // option panel without preview
    // Skin images are drawn: the close cross is darker than the bar, the (disabled) convert button orange.
    const auto cross = windowPixel(window, kCloseX, kCaptionMiddle);
    ASSERT_TRUE(cross);
    EXPECT_LT(*cross >> 16, 0xC0u);
    const auto convert = windowPixel(window, kFullWidth - 10 - 34 - 10 - 100, kStatusMiddle);
    ASSERT_TRUE(convert);
    EXPECT_GT(static_cast<int>(*convert >> 16) - static_cast<int>(*convert & 0xFF), 60);

    // Enter and Escape close nothing.
    pressKeyInWindow(window, "Return");
    pressKeyInWindow(window, "Escape");
    EXPECT_TRUE(waitForPixel(window, 300, kCaptionMiddle, 0xEDEFEE));
    EXPECT_TRUE(tessaly.running());
    EXPECT_EQ(findVisibleWindows("Tessaly").size(), 1u);

    // With no rows the option-panel toggle is disabled: a click leaves the window as it is.
    clickInWindow(window, kFullWidth - kToggleFromRight, kStatusMiddle);
    EXPECT_FALSE(waitUntil([&] { return windowGeometry(window)->width != kFullWidth; }, Milliseconds{1500}));
}

TEST_F(TessalyWindow, TheToggleHidesAndShowsTheOptionPanelOnceFilesAreListed) {
    ChildProcess tessaly;
    ASSERT_TRUE(start(tessaly, {onePagePdf(temp_, "listed.pdf")}));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u);
    // The row is listed once the preview frame turns from the empty grey to the filled one.
    ASSERT_TRUE(waitForPixel(window, 537 + 30, 48 + 40, 0xF5F5F5)) << "the file was not listed";

    clickInWindow(window, kFullWidth - kToggleFromRight, kStatusMiddle);
    ASSERT_TRUE(waitForWidth(window, kNarrowWidth)) << "hiding the option panel did not narrow the window";
    EXPECT_EQ(windowGeometry(window)->height, kHeight);
    clickInWindow(window, kNarrowWidth - kToggleFromRight, kStatusMiddle);
    ASSERT_TRUE(waitForWidth(window, kFullWidth)) << "showing the option panel did not widen the window";
    EXPECT_TRUE(waitForPixel(window, 537 + 30, 48 + 40, 0xF5F5F5));
}

TEST_F(TessalyWindow, DragsByAnyEmptyPanelArea) {
    ChildProcess tessaly;
    ASSERT_TRUE(start(tessaly));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u);
    const struct {
        const char* panel;
        int x, y;
    } grips[] = {{"caption bar", 300, kCaptionMiddle},
                 {"empty-list panel", 100, 450},
                 {"option panel", 537 + 5, 48 + 250},
                 {"status bar", 500, kStatusMiddle}};
    constexpr int kStepX = 15, kStepY = 10;  // moved twice by this much
    for (const auto& grip : grips) {
        const auto before = windowGeometry(window);
        ASSERT_TRUE(before);
        runTool({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(grip.x),
                 std::to_string(grip.y), "mousedown", "1", "mousemove_relative", "--", std::to_string(kStepX),
                 std::to_string(kStepY), "mousemove_relative", "--", std::to_string(kStepX), std::to_string(kStepY),
                 "mouseup", "1"});
        EXPECT_TRUE(waitUntil(
            [&] {
                const auto after = windowGeometry(window);
                return after && after->x == before->x + 2 * kStepX && after->y == before->y + 2 * kStepY;
            },
            kActionTimeout))
            << "dragging the " << grip.panel << " did not move the window";
    }
}

TEST_F(TessalyWindow, SecondInstanceEndsWithCodeOneAndRaisesTheFirst) {
    ChildProcess first;
    ASSERT_TRUE(start(first));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u);
    const auto geometry = windowGeometry(window);
    ASSERT_TRUE(geometry);
    CoveringWindow cover(*geometry);
    ASSERT_TRUE(waitUntil([&] { return isStackedAbove(cover.id(), window); }, kActionTimeout));

    ChildProcess second;
    ASSERT_TRUE(start(second));
    const auto code = second.waitForExit(kStartTimeout);
    ASSERT_TRUE(code) << "the second instance did not end";
    EXPECT_EQ(*code, 1);
    EXPECT_TRUE(waitUntil([&] { return isStackedAbove(window, cover.id()); }, kActionTimeout))
        << "the first instance's window was not raised";
    EXPECT_TRUE(first.running());
    EXPECT_EQ(findVisibleWindows("Tessaly").size(), 1u);
}

TEST_F(TessalyWindow, CloseButtonEndsTheProgramAndTheLogRecordsTheRun) {
    const std::string named = onePagePdf(temp_, "report.pdf");
    ChildProcess tessaly;
    ASSERT_TRUE(start(tessaly, {named}));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(
        waitUntil([&] { return readText(logFile()).find("Added " + named) != std::string::npos; }, kActionTimeout));
    clickInWindow(window, kCloseX, kCaptionMiddle);
    const auto code = tessaly.waitForExit(kActionTimeout);
    ASSERT_TRUE(code) << "the window did not close";
    EXPECT_EQ(*code, 0);

    const std::string log = readText(logFile());
    EXPECT_NE(log.find("INFO  Tessaly 1.0.0.1 started"), std::string::npos) << log;
    EXPECT_NE(log.find("INFO  Added " + named + " as task 1"), std::string::npos) << log;
    EXPECT_NE(log.find("INFO  Tessaly exits"), std::string::npos) << log;
    // The next start may take the single-instance lock again.
    ChildProcess again;
    ASSERT_TRUE(start(again));
    EXPECT_NE(waitForMainWindow(), 0u);
}

TEST_F(TessalyWindow, PreferencesDialogSavesOpenFileAfterConverted) {
    ChildProcess tessaly;
    ASSERT_TRUE(start(tessaly));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u);
    EXPECT_FALSE(platform::fileExists(settingsFile()));  // nothing is written before OK

    openPreferences(window);
    std::vector<unsigned long> dialogs;
    ASSERT_TRUE(waitUntil([&] { return !(dialogs = findVisibleWindows("Settings")).empty(); }, kActionTimeout));
    clickInWindow(dialogs[0], kSettingsCheckX, kSettingsOpenAfterY);
    clickInWindow(dialogs[0], kSettingsOkX, kSettingsOkY);
    ASSERT_TRUE(waitUntil([&] { return findVisibleWindows("Settings").empty(); }, kActionTimeout));
    ASSERT_TRUE(waitUntil([&] { return platform::fileExists(settingsFile()); }, kActionTimeout));
    EXPECT_NE(readText(settingsFile()).find("<isopenfileafterconvert>1</isopenfileafterconvert>"), std::string::npos)
        << readText(settingsFile());

    // Unticking and leaving with Escape changes the run but not the file.
    openPreferences(window);
    ASSERT_TRUE(waitUntil([&] { return !(dialogs = findVisibleWindows("Settings")).empty(); }, kActionTimeout));
    clickInWindow(dialogs[0], kSettingsCheckX, kSettingsOpenAfterY);
    pressKeyInWindow(dialogs[0], "Escape");
    ASSERT_TRUE(waitUntil([&] { return findVisibleWindows("Settings").empty(); }, kActionTimeout));
    EXPECT_NE(readText(settingsFile()).find("<isopenfileafterconvert>1</isopenfileafterconvert>"), std::string::npos);
    EXPECT_TRUE(tessaly.running());
}

// The dialog shows the recognition and table settings of the file and saves what the user sets: the
// languages box takes no typing while recognition is off, and typed languages that are not codes
// joined by '+' leave the saved ones in place.
TEST_F(TessalyWindow, PreferencesDialogLoadsAndSavesTheRecognitionAndTableSettings) {
    ASSERT_TRUE(platform::makeDirectories(platform::parentFolder(settingsFile())));
    ASSERT_TRUE(
        platform::writeFile(settingsFile(),
                            "<?xml version=\"1.0\" ?>\n<settings><isopenfileafterconvert>1</isopenfileafterconvert>"
                            "<RecogniseScannedPages>0</RecogniseScannedPages>"
                            "<RecognitionLanguages>deu</RecognitionLanguages><MakeTables>0</MakeTables></settings>\n"));
    ChildProcess tessaly;
    ASSERT_TRUE(start(tessaly));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u);
    const auto saved = [&](const std::string& name) {
        const std::string text = readText(settingsFile());
        const std::string open = "<" + name + ">";
        const size_t start = text.find(open);
        const size_t end = text.find("</" + name + ">");
        if (start == std::string::npos || end == std::string::npos || end < start) return std::string("(missing)");
        return text.substr(start + open.size(), end - start - open.size());
    };
    // Opens the dialog, runs `change` on it and presses OK.
    const auto changeAndSave = [&](const char* step, const std::function<void(unsigned long)>& change) {
        SCOPED_TRACE(step);
        openPreferences(window);
        std::vector<unsigned long> dialogs;
        ASSERT_TRUE(waitUntil([&] { return !(dialogs = findVisibleWindows("Settings")).empty(); }, kActionTimeout));
        change(dialogs[0]);
        keepScreenshot(dialogs[0], std::string("tessaly-settings-") + step + ".png");
        clickInWindow(dialogs[0], kSettingsOkX, kSettingsOkY);
        ASSERT_TRUE(waitUntil([&] { return findVisibleWindows("Settings").empty(); }, kActionTimeout));
    };
    const auto typeLanguages = [](unsigned long dialog, const std::string& text) {
        clickInWindow(dialog, kSettingsLanguagesX, kSettingsLanguagesY);
        runTool({"xdotool", "key", "ctrl+a"});
        runTool({"xdotool", "type", "--delay", "20", text});
    };

    changeAndSave("off", [&](unsigned long dialog) { typeLanguages(dialog, "fra"); });
    EXPECT_EQ(saved("RecogniseScannedPages"), "0");
    EXPECT_EQ(saved("RecognitionLanguages"), "deu");
    EXPECT_EQ(saved("isopenfileafterconvert"), "1");
    EXPECT_EQ(saved("MakeTables"), "0");

    changeAndSave("on", [&](unsigned long dialog) {
        clickInWindow(dialog, kSettingsCheckX, kSettingsRecogniseY);
        typeLanguages(dialog, "eng+fra");
        clickInWindow(dialog, kSettingsCheckX, kSettingsTablesY);
    });
    EXPECT_EQ(saved("RecogniseScannedPages"), "1");
    EXPECT_EQ(saved("RecognitionLanguages"), "eng+fra");
    EXPECT_EQ(saved("MakeTables"), "1");

    changeAndSave("malformed", [&](unsigned long dialog) { typeLanguages(dialog, "eng+"); });
    EXPECT_EQ(saved("RecogniseScannedPages"), "1");
    EXPECT_EQ(saved("RecognitionLanguages"), "eng+fra");
    EXPECT_EQ(saved("isopenfileafterconvert"), "1");
    EXPECT_EQ(saved("MakeTables"), "1");
    EXPECT_TRUE(tessaly.running());
}

TEST_F(TessalyWindow, ADamagedSettingsFileIsKeptAsideAndReportedOnce) {
    const std::string damaged = "<settings><isopenfileafterconvert>1</isopen";
    ASSERT_TRUE(platform::makeDirectories(platform::parentFolder(settingsFile())));
    ASSERT_TRUE(platform::writeFile(settingsFile(), damaged));
    ChildProcess tessaly;
    ASSERT_TRUE(start(tessaly));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u);

    std::vector<unsigned long> boxes;
    ASSERT_TRUE(waitUntil([&] { return !(boxes = findVisibleWindows("Warning")).empty(); }, kActionTimeout));
    EXPECT_EQ(readText(settingsFile() + ".bad"), damaged);
    EXPECT_FALSE(platform::fileExists(settingsFile()));
    EXPECT_NE(readText(logFile()).find("The settings file " + settingsFile() + " is damaged"), std::string::npos)
        << readText(logFile());
    const auto boxGone = [] { return findVisibleWindows("Warning").empty(); };
    ASSERT_TRUE(waitUntil(
        [&] {
            runTool({"xdotool", "windowfocus", "--sync", std::to_string(boxes[0])});
            runTool({"xdotool", "key", "Return"});
            return waitUntil(boxGone, Milliseconds{1000});
        },
        kActionTimeout));

    // The preferences dialog reads the settings again; there is nothing more to tell.
    openPreferences(window);
    ASSERT_TRUE(waitUntil([&] { return !findVisibleWindows("Settings").empty(); }, kActionTimeout));
    EXPECT_FALSE(waitUntil([&] { return !boxGone(); }, Milliseconds{1500}));
    EXPECT_TRUE(tessaly.running());
}

}  // namespace
}  // namespace tessaly::testing
