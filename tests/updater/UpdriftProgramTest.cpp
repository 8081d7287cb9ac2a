// The updrift program without a display: what it does before it would show its window. It runs from a
// test installation whose settings name the test's key as the publisher's.
#include <gtest/gtest.h>
#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/fixtures/TempFolder.h"
#include "tests/updater/support/LocalHttpServer.h"
#include "tests/updater/support/StandInProgram.h"
#include "tests/updater/support/TestInstallation.h"
#include "tests/updater/support/TestSigningKey.h"

#ifndef UPDRIFT_EXE
#error "UPDRIFT_EXE must name the updrift executable"
#endif

// Declared outside the namespaces so that it names the C library's variable; inside them it would
// declare a different one.
extern char** environ;

namespace tessaly::updater {
namespace {

using namespace std::chrono_literals;

// Starts the real executable as a child process and judges it from outside: by its exit code, by
// the requests the server received and by what is left in its temporary folder.
class UpdriftProgram : public ::testing::Test {
protected:
    void SetUp() override {
        runtime_ = folder_.file("run");
        temporary_ = folder_.file("tmp");
        ASSERT_EQ(::mkdir(runtime_.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(temporary_.c_str(), 0700), 0);
        ASSERT_TRUE(server_.listening());
        ASSERT_TRUE(installation_.ready());
        // The system's configuration would take precedence over the test installation. Manifests
        // signed with key_ would then be rejected, so the tests are skipped instead of failing.
        if (testing::systemConfigNamesPublisherKey())
            GTEST_SKIP() << "the system's tessaly.conf names a publisher key, which replaces the test's";
    }

    // Serves the manifest at /App_Update.xml, signed with `key`.
    void serveManifest(const std::string& manifest, const testing::TestSigningKey& key) {
        server_.set("/App_Update.xml", {200, manifest});
        server_.set("/App_Update.xml.sig", {200, key.signBase64(manifest)});
    }

    std::size_t manifestRequests() const {
        std::size_t count = 0;
        // Compares the whole path, so requests for the .sig file are not counted and each check
        // adds one.
        for (const auto& request : server_.requests()) count += request.path == "/App_Update.xml";
        return count;
    }

    // Runs updrift with no display and a private runtime and temporary folder; its exit code, or -1
    // when it did not end in time.
    int run(const std::vector<std::string>& arguments) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            // The two display variables are dropped for good. The two folder variables are dropped
            // so that the private values added below are the only entries with those names.
            if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "XDG_RUNTIME_DIR" && name != "TMPDIR")
                environment.push_back(text);
        }
        environment.push_back("XDG_RUNTIME_DIR=" + runtime_);
        environment.push_back("TMPDIR=" + temporary_);
        std::vector<std::string> argv = {installation_.program()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // The pointers refer to the strings' own memory, so argv and environment must not change
        // or go away before posix_spawn has returned. The list ends with a null pointer, as the
        // call requires.
        auto pointers = [](std::vector<std::string>& strings) {
            std::vector<char*> result;
            for (std::string& s : strings) result.push_back(s.data());
            result.push_back(nullptr);
            return result;
        };
        auto args = pointers(argv);
        auto env = pointers(environment);
        pid_t pid = -1;
        if (::posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, args.data(), env.data()) != 0) return -1;
        int code = -1;
        const bool ended = testing::eventually(
            [&] {
                int status = 0;
                // With WNOHANG waitpid returns 0 while the child is still running, so the
                // condition is tried again until the time is up.
                if (::waitpid(pid, &status, WNOHANG) != pid) return false;
                // A child ended by a signal is reported as 128 plus the signal number, as shells
                // do: SIGSEGV, number 11, gives 139 and cannot be confused with the codes 0 and 1
                // the tests expect.
                code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return true;
            },
            20000ms);
        // A child that hangs is killed and then waited for, so that it neither outlives the test
        // nor remains as a zombie. The result stays -1.
        if (!ended) {
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        return code;
    }

    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(temporary_.c_str())) {
            while (const dirent* entry = ::readdir(dir))
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                    names.push_back(entry->d_name);
            ::closedir(dir);
        }
        return names;
    }

    // Six values without the program name, which run() puts in front, so the program sees seven.
    std::vector<std::string> commandLine(const std::string& version, const std::string& manual) {
        return {version, folder_.file("tessaly"), server_.address("/App_Update.xml"), "App_Update.xml", "Tessaly",
                manual};
    }

    tessaly::testing::TempFolder folder_;
    testing::LocalHttpServer server_;
    testing::TestSigningKey key_;
    // Uses folder_ and key_ in its initializer and must therefore stay below them.
    testing::TestInstallation installation_{folder_.file("installed"), UPDRIFT_EXE, key_.publicKey()};
    std::string runtime_, temporary_;
};

TEST_F(UpdriftProgram, FiveArgumentsOrFewerShowNothing) {
    EXPECT_EQ(run({}), 0);
    // Four values plus the program name make five, one fewer than needed. The server address is
    // real, so a check that started anyway would show up in its requests.
    EXPECT_EQ(run({"1.0.0.1", "/opt/tessaly", server_.address("/App_Update.xml"), "App_Update.xml"}), 0);
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(UpdriftProgram, ASilentCheckWithoutANewerReleaseEndsQuietlyAndCleansUp) {
    serveManifest("<u><r><v>1.0.0.1</v><i>http://127.0.0.1/s.run</i><e>http://127.0.0.1/t</e><n>n</n></r></u>", key_);
    EXPECT_EQ(run(commandLine("1.0.0.1", "0")), 0);
    EXPECT_EQ(run(commandLine("", "0")), 0);  // no installed version: no update either
    // Both runs did fetch the manifest, so the exit code 0 comes from the comparison and not from
    // a program that gave up early.
    EXPECT_EQ(manifestRequests(), 2u);
    EXPECT_TRUE(leftovers().empty()) << "the private folder was left behind";
}

// The program takes the publisher's key from its installation's tessaly.conf: a newer release signed
// with it would be shown (which needs a display), one signed otherwise is no release at all.
TEST_F(UpdriftProgram, ANewerReleaseNeedsTheInstallationsKeyAndADisplayToBeShown) {
    const std::string newer = "<u><r><v>1.1</v><i>http://127.0.0.1/s.run</i><e>http://127.0.0.1/t</e><n>n</n></r></u>";
    serveManifest(newer, key_);
    // Exit code 1 shows that the program got as far as opening its window and failed for lack of a
    // display. The private folder must be gone on this path too.
    EXPECT_EQ(run(commandLine("1.0.0.1", "0")), 1);
    EXPECT_TRUE(leftovers().empty());

    const testing::TestSigningKey stranger;
    serveManifest(newer, stranger);
    // The same manifest signed by another key ends with 0: the program stops before it needs a
    // display.
    EXPECT_EQ(run(commandLine("1.0.0.1", "0")), 0);
    EXPECT_TRUE(leftovers().empty());
}

}  // namespace
}  // namespace tessaly::updater
