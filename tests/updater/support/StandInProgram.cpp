/*
 * Puts small programs in place, starts them as child processes and waits on them with a deadline.
 * Both start() and waitForEnd() are built on eventually(), which polls. pid_ is above zero only
 * while there is a child left to reap, and the destructor relies on that.
 */
#include "tests/updater/support/StandInProgram.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <thread>

#include "platform/FileSystem.h"

extern char** environ;

namespace tessaly::updater::testing {

namespace {

constexpr const char* kSleepProgram = "/bin/sleep";
constexpr std::chrono::milliseconds kPollInterval{20};
constexpr std::chrono::milliseconds kStartLimit{10000};

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    // Device and inode together identify a file, so different paths to it, such as a /proc link,
    // compare equal; a failed stat counts as different.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool installSleeper(const std::string& path) {
    return platform::copyFile(kSleepProgram, path) && ::chmod(path.c_str(), 0755) == 0;
}

bool installMarkingScript(const std::string& path, const std::string& markPath) {
    return platform::writeFile(path, "#!/bin/sh\necho started > '" + markPath + "'\n") &&
           ::chmod(path.c_str(), 0755) == 0;
}

RunningProgram::~RunningProgram() {
    // kill() with -1 would signal every process the user may reach, so this guard must come first.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

bool RunningProgram::start(const std::vector<std::string>& argv, const std::string& executable) {
    std::vector<char*> pointers;
    for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    if (::posix_spawn(&pid_, argv[0].c_str(), nullptr, nullptr, pointers.data(), environ) != 0) {
        pid_ = -1;
        return false;
    }
    const std::string exe = "/proc/" + std::to_string(pid_) + "/exe";
    // On a timeout pid_ stays set, so the destructor still ends the child.
    return eventually([&] { return sameFile(exe, executable); }, kStartLimit);
}

int RunningProgram::waitForEnd(std::chrono::milliseconds limit) {
    int result = -1;
    eventually(
        [&] {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
            // SIGTERM, for instance, gives 15; an exit gives 0 whatever its exit code.
            result = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            pid_ = -1;
            return true;
        },
        limit);
    return result;
}

}  // namespace tessaly::updater::testing
