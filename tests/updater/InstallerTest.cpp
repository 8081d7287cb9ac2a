// Installing a downloaded update: the executable swap with a running stand-in program, and the
// release installer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/updater/support/StandInProgram.h"
#include "tests/updater/support/TestSigningKey.h"
#include "updater/core/Installer.h"

namespace tessaly::updater {
namespace {

using namespace std::chrono_literals;
using testing::RunningProgram;
using testing::TestSigningKey;

// The new program is a process of its own, and its mark may appear some time after the install
// call returns. This is the longest wait for it.
constexpr std::chrono::milliseconds kStartLimit{10000};

class BuildSwap : public ::testing::Test {
protected:
    void SetUp() override {
        installed_ = folder_.file("tessaly");
        mark_ = folder_.file("started");
        ASSERT_TRUE(testing::installSleeper(installed_));
    }

    // Puts a signed replacement (a script that marks its start) at "<installed>.new".
    std::string stageNewExecutable(const std::string& markPath) {
        const std::string staged = installed_ + ".new";
        EXPECT_TRUE(testing::installMarkingScript(staged, markPath));
        // Without an execute bit the staged file cannot be started, so the swap has to set the
        // permissions itself.
        EXPECT_EQ(::chmod(staged.c_str(), 0600), 0);  // as the download leaves it
        std::string contents;
        EXPECT_TRUE(platform::readFile(staged, contents));
        // Signs the bytes read back from disk, which are the ones the installer will check.
        return key_.sign(contents);
    }

    std::string contentsOf(const std::string& path) {
        std::string contents;
        // The result is ignored on purpose of comparison: a file that cannot be read shows up as a
        // mismatch in the caller's check.
        platform::readFile(path, contents);
        return contents;
    }

    tessaly::testing::TempFolder folder_;
    TestSigningKey key_;
    Installer installer_{key_.publicKey()};
    std::string installed_, mark_;
};

TEST_F(BuildSwap, EndsTheRunningProgramKeepsItAsOldAndStartsTheNewOne) {
    // Read before the swap, because afterwards this path holds the new program.
    std::string sleeperBytes = contentsOf(installed_);
    RunningProgram running;
    ASSERT_TRUE(running.start({installed_, "60"}, installed_));
    const std::string signature = stageNewExecutable(mark_);

    const InstallOutcome outcome = installer_.installBuildUpdate(installed_, signature);
    ASSERT_EQ(outcome.status, InstallOutcome::Status::Installed) << outcome.message;
    // waitForEnd gives the signal that ended the program. SIGTERM shows that it was asked to end
    // and not killed outright with SIGKILL.
    EXPECT_EQ(running.waitForEnd(5000ms), SIGTERM);
    EXPECT_EQ(contentsOf(installed_ + ".old"), sleeperBytes);
    EXPECT_NE(contentsOf(installed_).find("echo started"), std::string::npos);
    EXPECT_FALSE(platform::fileExists(installed_ + ".new"));
    struct stat st {};
    ASSERT_EQ(::stat(installed_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u) << "the new program takes the installed one's permissions";
    EXPECT_TRUE(testing::eventually([&] { return platform::fileExists(mark_); }, kStartLimit))
        << "the new program was not started";
}

TEST_F(BuildSwap, ASecondSwapDeletesThePreviousOldFile) {
    ASSERT_EQ(installer_.installBuildUpdate(installed_, stageNewExecutable(mark_)).status,
              InstallOutcome::Status::Installed);
    const std::string firstNew = contentsOf(installed_);
    // A swap ends the installed program if it is running. Waiting for the first mark keeps the
    // second swap from cutting that script short before it has written it.
    ASSERT_TRUE(testing::eventually([&] { return platform::fileExists(mark_); }, kStartLimit));

    const std::string secondMark = folder_.file("started-again");
    ASSERT_EQ(installer_.installBuildUpdate(installed_, stageNewExecutable(secondMark)).status,
              InstallOutcome::Status::Installed);
    EXPECT_EQ(contentsOf(installed_ + ".old"), firstNew) << "the older .old was not replaced";
    EXPECT_NE(contentsOf(installed_).find("started-again"), std::string::npos);
    EXPECT_TRUE(testing::eventually([&] { return platform::fileExists(secondMark); }, kStartLimit));
}

TEST_F(BuildSwap, AFileWithoutAValidSignatureNeverReplacesTheProgram) {
    const std::string sleeperBytes = contentsOf(installed_);
    RunningProgram running;
    ASSERT_TRUE(running.start({installed_, "60"}, installed_));
    const std::string signature = stageNewExecutable(mark_);
    // Changed after it was checked at download time.
    ASSERT_TRUE(platform::writeFile(installed_ + ".new", "#!/bin/sh\necho tampered\n"));

    EXPECT_EQ(installer_.installBuildUpdate(installed_, signature).status, InstallOutcome::Status::Rejected);
    EXPECT_FALSE(platform::fileExists(installed_ + ".new")) << "the rejected file stays on disk";
    EXPECT_EQ(contentsOf(installed_), sleeperBytes);
    EXPECT_FALSE(platform::fileExists(installed_ + ".old"));
    // -1 means the program was still running after 200 ms. The signature is therefore checked
    // before anything is ended or renamed.
    EXPECT_EQ(running.waitForEnd(200ms), -1) << "the running program was ended for a rejected update";

    // Nothing staged at all.
    EXPECT_EQ(installer_.installBuildUpdate(installed_, signature).status, InstallOutcome::Status::Rejected);
    EXPECT_EQ(contentsOf(installed_), sleeperBytes);
}

TEST_F(BuildSwap, AnOldFileThatCannotBeDeletedStopsTheInstallationWithItsName) {
    // A non-empty folder at the ".old" name cannot be unlinked.
    ASSERT_TRUE(platform::makeDirectories(installed_ + ".old/inside"));
    const std::string sleeperBytes = contentsOf(installed_);
    const InstallOutcome outcome = installer_.installBuildUpdate(installed_, stageNewExecutable(mark_));
    EXPECT_EQ(outcome.status, InstallOutcome::Status::Failed);
    EXPECT_NE(outcome.message.find(installed_ + ".old"), std::string::npos) << outcome.message;
    EXPECT_EQ(contentsOf(installed_), sleeperBytes);
    // Unlike a rejected file, a correctly signed one survives a failed installation and remains
    // staged. The missing mark shows that it was not started either.
    EXPECT_TRUE(platform::fileExists(installed_ + ".new"));
    EXPECT_FALSE(platform::fileExists(mark_));
}

TEST(ReleaseInstaller, IsOpenedOnlyWithAValidSignature) {
    tessaly::testing::TempFolder folder;
    TestSigningKey key;
    Installer installer(key.publicKey());
    std::vector<std::string> opened;
    // Replaces the real opening step, so the test records the path and runs nothing. Returning
    // true reports that the installer was opened.
    installer.setInstallerOpener([&](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    const std::string installerPath = folder.file("Tessaly-2.0-setup.run");
    const std::string contents = testing::patternBytes(4096, 9);
    ASSERT_TRUE(platform::writeFile(installerPath, contents));

    // Made with the right key but over other contents, so the key alone is not enough to pass.
    EXPECT_EQ(installer.startReleaseInstaller(installerPath, key.sign("other")).status,
              InstallOutcome::Status::Rejected);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(platform::fileExists(installerPath));

    // Written again because the rejection above deleted it.
    ASSERT_TRUE(platform::writeFile(installerPath, contents));
    EXPECT_EQ(installer.startReleaseInstaller(installerPath, key.sign(contents)).status,
              InstallOutcome::Status::Installed);
    // One entry after two calls: the rejected one did not open anything, and the accepted one
    // opened the file exactly once.
    EXPECT_EQ(opened, std::vector<std::string>{installerPath});
}

}  // namespace
}  // namespace tessaly::updater
