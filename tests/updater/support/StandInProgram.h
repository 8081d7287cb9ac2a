#pragma once
// Stand-in executables for the installation tests: copies of sleep(1) that run until they are ended,
// and small scripts that leave a mark when they are started.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tessaly::updater::testing {

// Copies the system's sleep program to `path` (mode 0755).
bool installSleeper(const std::string& path);

// Writes an executable script that writes `markPath` when it runs.
bool installMarkingScript(const std::string& path, const std::string& markPath);

// A child process started from an argument vector; killed and reaped at the end if still running.
class RunningProgram {
public:
    RunningProgram() = default;
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Starts the program and waits until its process runs the file at `executable` (the program may
    // start through a wrapper such as setpriv).
    bool start(const std::vector<std::string>& argv, const std::string& executable);
    pid_t pid() const { return pid_; }
    // Waits for the end; the signal that ended it, 0 for a normal exit, -1 when still running at the limit.
    int waitForEnd(std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
};

// Polls the condition every 20 ms until it holds or the limit has passed.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit);

}  // namespace tessaly::updater::testing
