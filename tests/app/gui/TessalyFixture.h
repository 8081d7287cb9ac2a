#pragma once
// The display tests' shared set-up: one private Xvfb for the test program, and a fixture that starts
// `tessaly` on it with a temporary HOME and runtime folder and finds its window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/XSession.h"
#include "tests/fixtures/TempFolder.h"

#ifndef TESSALY_APP_EXE
#error "TESSALY_APP_EXE must name the tessaly executable"
#endif
#ifndef TESSALY_ARTIFACT_DIR
#error "TESSALY_ARTIFACT_DIR must name the folder for screenshots"
#endif

namespace tessaly::testing {

// Waits are generous for a loaded machine; every one polls and ends as soon as its condition holds.
constexpr Milliseconds kStartTimeout{20000};
constexpr Milliseconds kActionTimeout{10000};

// Window geometry of the skin (pixels).
constexpr int kFullWidth = 786;
constexpr int kNarrowWidth = 537;
constexpr int kHeight = 572;
constexpr int kCaptionHeight = 48;
constexpr int kStatusTop = 525;                // status bar: y 525 to 572
constexpr int kToggleFromRight = 10 + 34 / 2;  // centre of the toggle: 10 px margin, 34 px wide
constexpr int kStatusMiddle = kStatusTop + 47 / 2;
constexpr int kCloseX = kFullWidth - 1 - 44 / 2;  // centre of the close button
constexpr int kMenuX = kFullWidth - 1 - 3 * 44 + 44 / 2;
constexpr int kCaptionMiddle = 24;
constexpr int kOptionLeft = 537;  // the option panel's left edge

// Rows of the caption bar's menu, as centres below its top: 26-pixel rows, 7-pixel separators.
constexpr int kMenuPreferencesRow = 13;
constexpr int kMenuUserManualRow = 39;
constexpr int kMenuCheckForUpdateRow = 3 * 26 + 7 + 13;

// The preferences dialog ("Settings"): centres of its controls inside it.
constexpr int kSettingsCheckX = 38;           // the check boxes
constexpr int kSettingsOpenAfterY = 29;       // "Open file after converted"
constexpr int kSettingsRecogniseY = 29 + 28;  // "Recognise text on scanned pages"
constexpr int kSettingsLanguagesX = 300;      // the languages box
constexpr int kSettingsLanguagesY = 73 + 12;
constexpr int kSettingsTablesY = 29 + 4 * 28;  // "Make PowerPoint tables"
constexpr int kSettingsOkX = 414, kSettingsOkY = 233 - 14 - 28 / 2;

// Opens the caption bar's menu of the main window and clicks the row centred `rowCentre` pixels
// below the menu's top.
void chooseMenuItem(unsigned long mainWindow, int rowCentre);

// The display every test of the program shares.
const VirtualDisplay& sharedDisplay();

class TessalyWindow : public ::testing::Test {
protected:
    void SetUp() override;

    std::vector<std::string> environment() const;
    bool start(ChildProcess& process, const std::vector<std::string>& files = {});
    // Starts the program with more environment settings ("NAME=value"), its standard error in `errorFile`.
    bool start(ChildProcess& process, const std::vector<std::string>& files,
               const std::vector<std::string>& extraEnvironment, const std::string& errorFile);
    // The main window once it is mapped with its full size, or 0.
    unsigned long waitForMainWindow();
    bool waitForWidth(unsigned long window, int width);
    bool waitForPixel(unsigned long window, int x, int y, unsigned rgb);

    std::string settingsFile() const { return home_ + "/.local/share/Tessaly/Settings.xml"; }
    std::string logFile() const { return home_ + "/.local/share/Tessaly/Tessaly.log"; }
    std::string readText(const std::string& path) const;
    // Saves a screenshot of the window under the build tree's test artifacts.
    void keepScreenshot(unsigned long window, const std::string& name);

    TempFolder temp_;
    std::string home_, runtime_;
};

}  // namespace tessaly::testing
