/*
 * Brings up one virtual display for the whole test program and gives each test its own home and
 * runtime folders on it. SetUp() must have made those folders before environment() is used, since
 * both start() overloads pass their paths to the child process. A test then gets the window id
 * from waitForMainWindow() and hands it to the polling and clicking helpers.
 */
#include "TessalyFixture.h"

#include <sys/stat.h>

#include "platform/FileSystem.h"

namespace tessaly::testing {

namespace {

class DisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(display.start()) << "Xvfb could not be started"; }
    void TearDown() override { display.stop(); }
    VirtualDisplay display;
};

// Registered during static initialisation, before the tests run. GoogleTest owns the object, so it
// must not be deleted here. A fatal failure in its SetUp() keeps the tests from running.
auto* const gDisplay = static_cast<DisplayEnvironment*>(::testing::AddGlobalTestEnvironment(new DisplayEnvironment));

}  // namespace

const VirtualDisplay& sharedDisplay() { return gDisplay->display; }

void chooseMenuItem(unsigned long mainWindow, int rowCentre) {
    clickInWindow(mainWindow, kMenuX, kCaptionMiddle);
    const auto geometry = windowGeometry(mainWindow);
    ASSERT_TRUE(geometry);
    // The menu opens at the menu button's left edge, 5 pixels above its bottom (46 high, 1 from the top).
    const int menuLeft = geometry->x + kFullWidth - 1 - 3 * 44;
    // The pointer moves in screen coordinates, hence the window's position is added. With the
    // window at (200, 100), the menu's corner is (853, 142), and row centre 39 is clicked at (913,
    // 181).
    const int menuTop = geometry->y + 1 + 46 - 5;
    runTool({"xdotool", "mousemove", std::to_string(menuLeft + 60), std::to_string(menuTop + rowCentre)});
    runTool({"xdotool", "click", "1"});
}

void TessalyWindow::SetUp() {
    home_ = temp_.file("home");
    runtime_ = temp_.file("run");
    ASSERT_TRUE(platform::makeDirectories(home_));
    ASSERT_EQ(::mkdir(runtime_.c_str(), 0700), 0);
}

std::vector<std::string> TessalyWindow::environment() const {
    // settingsFile() and logFile() expect the default data folder below home_, which a set
    // XDG_DATA_HOME would override.
    return environmentWith({"HOME=" + home_, "XDG_RUNTIME_DIR=" + runtime_, "DISPLAY=" + sharedDisplay().name(),
                            "GDK_BACKEND=x11", "NO_AT_BRIDGE=1", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "GTK_THEME"});
}

bool TessalyWindow::start(ChildProcess& process, const std::vector<std::string>& files) {
    std::vector<std::string> argv = {TESSALY_APP_EXE};
    argv.insert(argv.end(), files.begin(), files.end());
    return process.start(argv, environment());
}

bool TessalyWindow::start(ChildProcess& process, const std::vector<std::string>& files,
                          const std::vector<std::string>& extraEnvironment, const std::string& errorFile) {
    std::vector<std::string> argv = {TESSALY_APP_EXE};
    argv.insert(argv.end(), files.begin(), files.end());
    std::vector<std::string> variables = environment();
    variables.insert(variables.end(), extraEnvironment.begin(), extraEnvironment.end());
    return process.start(argv, variables, errorFile);
}

unsigned long TessalyWindow::waitForMainWindow() {
    unsigned long found = 0;
    waitUntil(
        [&] {
            for (unsigned long window : findVisibleWindows("Tessaly")) {
                const auto geometry = windowGeometry(window);
                // The title alone is not enough: a window narrowed to kNarrowWidth is not
                // accepted. On timeout `found` stays 0.
                if (geometry && geometry->width == kFullWidth && geometry->height == kHeight) found = window;
            }
            return found != 0;
        },
        kStartTimeout);
    return found;
}

bool TessalyWindow::waitForWidth(unsigned long window, int width) {
    return waitUntil(
        [&] {
            const auto geometry = windowGeometry(window);
            return geometry && geometry->width == width;
        },
        kActionTimeout);
}

bool TessalyWindow::waitForPixel(unsigned long window, int x, int y, unsigned rgb) {
    // A pixel that could not be read compares unequal, so polling goes on.
    return waitUntil([&] { return windowPixel(window, x, y) == rgb; }, kActionTimeout);
}

std::string TessalyWindow::readText(const std::string& path) const {
    std::string text;
    // The result is ignored so that callers can poll a file that does not exist yet.
    platform::readFile(path, text);
    return text;
}

void TessalyWindow::keepScreenshot(unsigned long window, const std::string& name) {
    ASSERT_TRUE(platform::makeDirectories(TESSALY_ARTIFACT_DIR));
    EXPECT_TRUE(screenshotWindow(window, std::string(TESSALY_ARTIFACT_DIR) + "/" + name));
}

}  // namespace tessaly::testing
