#pragma once
// Finding and ending the running processes of one executable file. Only processes of the calling
// user count, and only those whose executable is that very file (same device and inode as the path
// names now): a program of the same name elsewhere, a process of another user, or a process still
// running an older file that was since replaced is never touched.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace tessaly::platform {

// Process ids (lowest first) of the calling user's processes running the file at `executablePath`,
// the calling process itself left out. Empty when the file cannot be examined.
std::vector<pid_t> processesRunningFile(const std::string& executablePath);

enum class EndProcessResult {
    NotRunning,    // no matching process
    Ended,         // the first matching process was asked to terminate and has exited
    StillRunning,  // asked to terminate, but still there when the wait limit was reached
    Failed,        // the signal could not be delivered
};

// Sends SIGTERM to the first process that processesRunningFile() finds and waits up to `waitLimit`
// for it to exit. The process is held by a process file descriptor between the checks and the signal,
// so a recycled process id can never receive it.
EndProcessResult endProcessRunningFile(const std::string& executablePath, std::chrono::milliseconds waitLimit);

}  // namespace tessaly::platform
