// The program as a user gets it: installed with `cmake --install` into a prefix of its own and
// started from there, it finds its pictures, opens the installed manual with the desktop's handler
// (a stand-in xdg-open records what it was asked to open) and, with the shipped settings, starts
// the installed updater, which says that updates are not configured.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "TessalyFixture.h"
#include "platform/FileSystem.h"
#include "platform/ProductConfig.h"

#if !defined(TESSALY_CMAKE_COMMAND) || !defined(TESSALY_BUILD_DIR)
#error "TESSALY_CMAKE_COMMAND and TESSALY_BUILD_DIR must name cmake and the build to install"
#endif

namespace tessaly::testing {
namespace {

constexpr Milliseconds kInstallTimeout{120000};
constexpr unsigned kUpdriftBackground = 0xF0F0F0;
// The first letter of the updater's notice line (client area, pixels), left of where the
// "checking" animation and label would be.
constexpr WindowGeometry kNoticeStart{160, 10, 16, 16};

std::string realFolder(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) + "/" : std::string();
}

// The arguments of a running process.
std::vector<std::string> commandLineOf(pid_t pid) {
    std::string text;
    platform::readFile("/proc/" + std::to_string(pid) + "/cmdline", text);
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\0', start);
        arguments.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return arguments;
}

class InstalledProgram : public TessalyWindow {
protected:
    void SetUp() override {
        TessalyWindow::SetUp();
        const std::string prefix = temp_.file("prefix");
        ChildProcess install;
        ASSERT_TRUE(install.start({TESSALY_CMAKE_COMMAND, "--install", TESSALY_BUILD_DIR, "--prefix", prefix},
                                  environmentWith({}), temp_.file("install.err")));
        const auto code = install.waitForExit(kInstallTimeout);
        ASSERT_TRUE(code && *code == 0) << readText(temp_.file("install.err"));
        prefix_ = realFolder(prefix);

        // The desktop's opener, replaced: it writes down each argument it gets.
        const std::string stubs = temp_.file("stubs/");
        ASSERT_TRUE(platform::makeDirectories(stubs));
        ASSERT_TRUE(
            platform::writeFile(stubs + "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$OPENED_RECORD\"\n"));
        ASSERT_EQ(::chmod((stubs + "xdg-open").c_str(), 0755), 0);
        const char* path = std::getenv("PATH");
        extraEnvironment_ = {"PATH=" + stubs + ":" + (path ? path : "/usr/bin:/bin"), "OPENED_RECORD=" + opened()};
    }

    std::string opened() const { return temp_.file("opened.txt"); }

    std::string prefix_;
    std::vector<std::string> extraEnvironment_;
};

TEST_F(InstalledProgram, FindsItsPicturesOpensItsManualAndSaysUpdatesAreNotConfigured) {
    const std::string data = prefix_ + "share/tessaly/";
    const std::string manual = data + "Res/Operation manual/manual.html";
    ASSERT_TRUE(platform::fileExists(manual));

    ChildProcess tessaly;
    std::vector<std::string> variables;
    for (const std::string& variable : environment())
        if (!variable.starts_with("PATH=")) variables.push_back(variable);  // replaced, not given twice
    variables.insert(variables.end(), extraEnvironment_.begin(), extraEnvironment_.end());
    ASSERT_TRUE(tessaly.start({prefix_ + "bin/tessaly"}, variables));
    const unsigned long window = waitForMainWindow();
    ASSERT_NE(window, 0u) << "the installed program showed no window";

    // Its pictures are drawn: the close cross darker than the bar, the (disabled) convert button orange.
    ASSERT_TRUE(waitForPixel(window, 300, kCaptionMiddle, 0xEDEFEE));
    keepScreenshot(window, "installed-tessaly.png");
    const auto cross = windowPixel(window, kCloseX, kCaptionMiddle);
    ASSERT_TRUE(cross);
    EXPECT_LT(*cross >> 16, 0xC0u);
    const auto convert = windowPixel(window, kFullWidth - 10 - 34 - 10 - 100, kStatusMiddle);
    ASSERT_TRUE(convert);
    EXPECT_GT(static_cast<int>(*convert >> 16) - static_cast<int>(*convert & 0xFF), 60);

    // "User Manual": the installed manual goes to the desktop's opener, without any message.
    chooseMenuItem(window, kMenuUserManualRow);
    ASSERT_TRUE(waitUntil([&] { return !readText(opened()).empty(); }, kActionTimeout));
    EXPECT_EQ(readText(opened()), manual + "\n");
    EXPECT_EQ(findVisibleWindows("Tessaly").size(), 1u) << "a message box appeared";

    // "Check For Update...": the installed updater gets the installation's update address and, as
    // that is the shipped placeholder, writes its notice instead of trying the network.
    chooseMenuItem(window, kMenuCheckForUpdateRow);
    std::vector<unsigned long> updaters;
    ASSERT_TRUE(
        waitUntil([&] { return !(updaters = findVisibleWindows("Tessaly - Updrift")).empty(); }, kStartTimeout));
    const pid_t updrift =
        static_cast<pid_t>(std::atol(runTool({"xdotool", "getwindowpid", std::to_string(updaters[0])}).c_str()));
    ASSERT_GT(updrift, 0);
    platform::ProductConfig shipped;
    ASSERT_TRUE(platform::readProductConfig(data + platform::kProductConfigFileName, shipped));
    const std::vector<std::string> arguments = commandLineOf(updrift);
    ASSERT_EQ(arguments.size(), 7u);
    EXPECT_EQ(arguments[3], shipped.updateManifest);
    char exe[PATH_MAX] = {};
    ASSERT_GT(::readlink(("/proc/" + std::to_string(updrift) + "/exe").c_str(), exe, sizeof exe - 1), 0);
    EXPECT_EQ(std::string(exe), prefix_ + "bin/updrift");

    const bool noticeShown = waitUntil(
        [&] {
            for (unsigned pixel : windowRegion(updaters[0], kNoticeStart))
                if (pixel != kUpdriftBackground) return true;
            return false;
        },
        kActionTimeout);
    keepScreenshot(updaters[0], "installed-updrift-not-configured.png");
    EXPECT_TRUE(noticeShown) << "the updater wrote no notice";
    ::kill(updrift, SIGTERM);
    EXPECT_TRUE(waitUntil([&] { return findVisibleWindows("Tessaly - Updrift").empty(); }, kActionTimeout));
}

}  // namespace
}  // namespace tessaly::testing
