// Ending the running processes of one executable file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/updater/support/StandInProgram.h"

namespace tessaly::platform {
namespace {

using namespace std::chrono_literals;
using updater::testing::RunningProgram;

// A process is matched by the file it executes, not by its name. Both sleepers are called
// "tessaly" and run at the same time, so a match by name would find two processes.
TEST(ProcessEnd, EndsOnlyTheProcessRunningThatVeryFile) {
    tessaly::testing::TempFolder temp;
    ASSERT_TRUE(makeDirectories(temp.file("installed")));
    ASSERT_TRUE(makeDirectories(temp.file("elsewhere")));
    const std::string installed = temp.file("installed/tessaly");
    const std::string namesake = temp.file("elsewhere/tessaly");  // same name, another file
    ASSERT_TRUE(updater::testing::installSleeper(installed));
    ASSERT_TRUE(updater::testing::installSleeper(namesake));
    RunningProgram target, bystander;
    ASSERT_TRUE(target.start({installed, "60"}, installed));
    ASSERT_TRUE(bystander.start({namesake, "60"}, namesake));

    EXPECT_EQ(processesRunningFile(installed), std::vector<pid_t>{target.pid()});
    EXPECT_EQ(endProcessRunningFile(installed, 5000ms), EndProcessResult::Ended);
    // The end status shows that SIGTERM was what ended the process. Afterwards the same call must
    // report NotRunning, as it does for a path that never existed.
    EXPECT_EQ(target.waitForEnd(5000ms), SIGTERM);
    EXPECT_EQ(::kill(bystander.pid(), 0), 0) << "a program of the same name elsewhere was ended";
    EXPECT_EQ(endProcessRunningFile(installed, 100ms), EndProcessResult::NotRunning);
    EXPECT_EQ(endProcessRunningFile(temp.file("missing"), 100ms), EndProcessResult::NotRunning);
}

// A rename moves the file, not the process's tie to it. The old process is therefore found under
// tessaly.old, and the new file at the old path has no process although the path is the one the
// process was started from.
TEST(ProcessEnd, AProcessStillRunningAReplacedFileIsNotThatFile) {
    tessaly::testing::TempFolder temp;
    const std::string installed = temp.file("tessaly");
    ASSERT_TRUE(updater::testing::installSleeper(installed));
    RunningProgram old;
    ASSERT_TRUE(old.start({installed, "60"}, installed));
    // A new file takes the name; the running process keeps the old one.
    ASSERT_TRUE(renameNoReplace(installed, temp.file("tessaly.old")));
    ASSERT_TRUE(updater::testing::installSleeper(installed));
    EXPECT_TRUE(processesRunningFile(installed).empty());
    EXPECT_EQ(processesRunningFile(temp.file("tessaly.old")), std::vector<pid_t>{old.pid()});
}

TEST(ProcessEnd, LeavesProcessesOfOtherUsersAlone) {
    // Only root can give a child process another user id, so an ordinary test run skips this case.
    if (::geteuid() != 0) GTEST_SKIP() << "starting a process as another user needs root";
    tessaly::testing::TempFolder temp;
    ASSERT_EQ(::chmod(temp.path().c_str(), 0755), 0);  // the other user must reach the program
    const std::string installed = temp.file("tessaly");
    ASSERT_TRUE(updater::testing::installSleeper(installed));
    RunningProgram foreign;
    // setpriv switches to user and group 65534 and then executes the sleeper in the same process,
    // so foreign.pid() is the sleeper's own id. The first argument is setpriv here, which is why
    // the sleeper's path is passed separately.
    ASSERT_TRUE(foreign.start({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", installed, "60"},
                              installed));
    EXPECT_TRUE(processesRunningFile(installed).empty());
    // A process of another user is treated as not running rather than as a failure to end it, even
    // though root would be allowed to signal it.
    EXPECT_EQ(endProcessRunningFile(installed, 100ms), EndProcessResult::NotRunning);
    EXPECT_EQ(::kill(foreign.pid(), 0), 0);
}

}  // namespace
}  // namespace tessaly::platform
