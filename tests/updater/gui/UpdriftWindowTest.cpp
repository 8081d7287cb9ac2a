// The updrift program on the test display, started the way the window program starts it: its window
// appears with the new release (screenshot artefact), and a second instance raises it and ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "DisplayEnvironment.h"
#include "tests/fixtures/XSession.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/updater/support/LocalHttpServer.h"
#include "tests/updater/support/TestInstallation.h"
#include "tests/updater/support/TestSigningKey.h"

#ifndef UPDRIFT_EXE
#error "UPDRIFT_EXE must name the updrift executable"
#endif

namespace tessaly::updater {
namespace {

using tessaly::testing::ChildProcess;
using tessaly::testing::Milliseconds;

constexpr Milliseconds kStartTimeout{20000};
constexpr Milliseconds kExitTimeout{10000};
// Compared exactly with the window's geometry on the display, so a change to the dialog's size has
// to be made here as well.
constexpr int kClientWidth = 507;
constexpr int kClientHeight = 292;

// Here the updater is a separate process, so the test can judge it only from outside: by its
// window on the display, the requests the server recorded and its exit code.
class UpdriftWindow : public ::testing::Test {
protected:
    void SetUp() override {
        runtime_ = folder_.file("run");
        // The XDG convention wants the runtime directory to be accessible to its owner alone. Both
        // instances are given this same folder, apart from the one of the user's session.
        ASSERT_EQ(::mkdir(runtime_.c_str(), 0700), 0);
        ASSERT_TRUE(server_.listening());
        ASSERT_TRUE(installation_.ready());
        if (testing::systemConfigNamesPublisherKey())
            GTEST_SKIP() << "the system's tessaly.conf names a publisher key, which replaces the test's";
        // The same string is served and signed below. The two addresses in it have no response
        // set, because the test ends at showing the release and downloads nothing.
        const std::string manifest = "<update><release><version>1.0.0.2</version><installer>" +
                                     server_.address("/setup.run") + "</installer><executable>" +
                                     server_.address("/tessaly") +
                                     "</executable><notes>fixed a&gt;improved b</notes></release></update>";
        server_.set("/App_Update.xml", {200, manifest});
        server_.set("/App_Update.xml.sig", {200, key_.signBase64(manifest)});
    }

    std::size_t manifestRequests() const {
        std::size_t count = 0;
        // The comparison adds 1 or 0. The whole path must match, so the request for the .sig file
        // is not counted and one check of the manifest gives 1.
        for (const auto& request : server_.requests()) count += request.path == "/App_Update.xml";
        return count;
    }

    bool start(ChildProcess& process) {
        // The values come in the order of UpdriftArguments in the dialog tests. No shell is
        // involved, so the escaped quotes reach the program as part of the arguments, which it has
        // to cope with.
        const std::vector<std::string> argv = {installation_.program(),
                                               "1.0.0.1",
                                               "\"" + folder_.file("tessaly") + "\"",
                                               server_.address("/App_Update.xml"),
                                               "App_Update.xml",
                                               "\"Tessaly\"",
                                               "1"};
        // The x11 backend keeps GTK on the test display even in a Wayland session, and
        // NO_AT_BRIDGE keeps it off the accessibility bus. The proxy exception is given in both
        // spellings because programs differ in which one they read.
        return process.start(argv, tessaly::testing::environmentWith(
                                       {"XDG_RUNTIME_DIR=" + runtime_, "TMPDIR=" + folder_.path(),
                                        "DISPLAY=" + testing::testDisplayName(), "GDK_BACKEND=x11", "NO_AT_BRIDGE=1",
                                        "no_proxy=127.0.0.1", "NO_PROXY=127.0.0.1", "GTK_THEME"}));
    }

    // The visible window of that process titled "Tessaly - Updrift", or 0.
    unsigned long waitForWindow(const ChildProcess& process) {
        unsigned long found = 0;
        tessaly::testing::waitUntil(
            [&] {
                // The window takes a while to appear, so the search is run anew until it prints
                // something. The tool prints one window id per line and the first is taken; with
                // no output, found stays 0, which is also the result after the timeout.
                std::istringstream lines(
                    tessaly::testing::runTool({"xdotool", "search", "--onlyvisible", "--pid",
                                               std::to_string(process.pid()), "--name", "^Tessaly - Updrift$"}));
                std::string line;
                if (std::getline(lines, line) && !line.empty()) found = std::stoul(line);
                return found != 0;
            },
            kStartTimeout);
        return found;
    }

    // folder_ and key_ must stay above installation_, which is built from both.
    tessaly::testing::TempFolder folder_;
    testing::LocalHttpServer server_;
    testing::TestSigningKey key_;
    // The installation's data folder takes the build's pictures (Res/) and names the test's key.
    testing::TestInstallation installation_{folder_.file("installed"), UPDRIFT_EXE, key_.publicKey(),
                                            std::string(UPDRIFT_RES_DIR) + ".."};
    std::string runtime_;
};

TEST_F(UpdriftWindow, ShowsTheNewReleaseAndStaysTheOnlyInstance) {
    ChildProcess first;
    ASSERT_TRUE(start(first));
    const unsigned long window = waitForWindow(first);
    ASSERT_NE(window, 0u) << "the updater's window did not appear";
    const auto geometry = tessaly::testing::windowGeometry(window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, kClientWidth);
    EXPECT_EQ(geometry->height, kClientHeight);
    // The check has run once the manifest was fetched; give the window a moment to show the release.
    ASSERT_TRUE(tessaly::testing::waitUntil([&] { return manifestRequests() > 0; }, kStartTimeout));
    tessaly::testing::waitUntil([] { return false; }, Milliseconds(1000));
    ASSERT_TRUE(platform::makeDirectories(UPDRIFT_ARTIFACT_DIR));
    EXPECT_TRUE(tessaly::testing::screenshotWindow(window, std::string(UPDRIFT_ARTIFACT_DIR) + "/updrift-window.png"));
    // The side picture's blue at the top left; the dialog's grey background to its right.
    const auto sidePixel = tessaly::testing::windowPixel(window, 10, 10);
    const auto backgroundPixel = tessaly::testing::windowPixel(window, 300, 5);
    ASSERT_TRUE(sidePixel && backgroundPixel);
    // The pixel is 0xRRGGBB. For example 0x2060C0 gives red 32 and blue 192, which passes as 192 >
    // 132; the grey 0xF0F0F0 gives 240 for both and fails, so a missing picture is noticed.
    const unsigned red = (*sidePixel >> 16) & 0xFF, blue = *sidePixel & 0xFF;
    EXPECT_GT(blue, red + 100) << std::hex << *sidePixel;
    EXPECT_EQ(*backgroundPixel, 0xF0F0F0u) << std::hex << *backgroundPixel;

    ChildProcess second;
    // Started while the first instance is still running, with the same arguments and environment.
    ASSERT_TRUE(start(second));
    const auto code = second.waitForExit(kExitTimeout);
    ASSERT_TRUE(code) << "a second updater did not end";
    // The exit code 1 marks an instance that gave way to a running one.
    EXPECT_EQ(*code, 1);
    EXPECT_TRUE(first.running());
    // Counted after the second process has ended, so a check by it would already be on record; the
    // single request is the first instance's.
    EXPECT_EQ(manifestRequests(), 1u) << "the second instance checked as well";
}

}  // namespace
}  // namespace tessaly::updater
