/*
 * Finds the caller's processes that run a given file by scanning /proc, and ends the first one
 * with SIGTERM. A path is reduced to a FileIdentity, and runsFile compares it with each
 * candidate's executable. Because a process can end and its id be reused at any moment,
 * endProcessRunningFile repeats that check right before signalling. It signals and waits through a
 * process descriptor, or by process id and polling where the kernel has no descriptors.
 */
#include "platform/Process.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace tessaly::platform {

namespace {

// Pause between two looks at a process that is ending, when no process descriptor is available.
constexpr std::chrono::milliseconds kExitPollInterval{20};

// Device and inode together identify a file whatever path or link leads to it; an inode number
// alone is unique only within one device.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

bool identify(const std::string& path, FileIdentity& identity) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    identity = {st.st_dev, st.st_ino};
    return true;
}

// True when the real, effective and saved user ids of the process are all the caller's: a process
// that switched to another user (a set-user-id program, say) is not the caller's to end.
bool belongsToCaller(const std::string& procFolder) {
    std::ifstream status(procFolder + "/status");
    const uid_t caller = ::getuid();
    for (std::string line; std::getline(status, line);) {
        // The line reads like "Uid: 1000 1000 1000 1000": real, effective, saved and file system
        // id. The fourth is not looked at.
        if (line.rfind("Uid:", 0) != 0) continue;
        std::istringstream ids(line.substr(4));
        long long real = -1, effective = -1, saved = -1;
        ids >> real >> effective >> saved;
        return ids && real == caller && effective == caller && saved == caller;
    }
    // Also reached when the process has ended and its status file cannot be opened.
    return false;
}

bool runsFile(pid_t pid, const FileIdentity& file) {
    const std::string procFolder = "/proc/" + std::to_string(pid);
    if (!belongsToCaller(procFolder)) return false;
    FileIdentity running;
    // stat() follows the exe link to the file the process was started from.
    return identify(procFolder + "/exe", running) && running.device == file.device && running.inode == file.inode;
}

// /proc also holds names such as "self" and "meminfo". Demanding a first digit of 1 to 9 rejects
// the blanks and signs strtol would accept, and the check of `end` rejects "12abc".
bool parsePid(const char* name, pid_t& pid) {
    if (*name < '1' || *name > '9') return false;
    char* end = nullptr;
    const long value = std::strtol(name, &end, 10);
    if (*end != '\0' || value <= 0) return false;
    pid = static_cast<pid_t>(value);
    return true;
}

int openProcessDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    // The same error a kernel without the call reports, so the caller handles both cases in one
    // branch.
    errno = ENOSYS;
    return -1;
#endif
}

bool signalThroughDescriptor(int pidfd, int signal) {
#ifdef SYS_pidfd_send_signal
    return ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
#else
    (void)pidfd;
    (void)signal;
    return false;
#endif
}

// Gone, or a zombie waiting for its parent.
bool hasExited(pid_t pid) {
    // The line looks like "812 (name) S 1 ...". The name may itself contain ')' or spaces, so the
    // last ')' is taken and the state letter stands two places after it.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string contents;
    // No readable line means the process is gone.
    if (!std::getline(stat, contents)) return true;
    const auto close = contents.rfind(')');
    return close == std::string::npos || close + 2 >= contents.size() || contents[close + 2] == 'Z' ||
           contents[close + 2] == 'X';
}

bool waitThroughDescriptor(int pidfd, std::chrono::milliseconds waitLimit) {
    const auto deadline = std::chrono::steady_clock::now() + waitLimit;
    for (;;) {
        // Worked out anew each round, so a wait interrupted by signals does not start over with
        // the full limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        struct pollfd entry {
            pidfd, POLLIN, 0
        };
        // A negative timeout would make poll wait forever, hence the floor of 0. With no time left
        // it still looks once.
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<long long>(0, left.count())));
        // A process descriptor becomes readable when its process exits.
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

bool waitByPolling(pid_t pid, std::chrono::milliseconds waitLimit) {
    const auto deadline = std::chrono::steady_clock::now() + waitLimit;
    // Looks before testing the deadline, so a limit of 0 still gives one look. The wait can
    // overrun the limit by about one pause.
    while (!hasExited(pid)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kExitPollInterval);
    }
    return true;
}

}  // namespace

std::vector<pid_t> processesRunningFile(const std::string& executablePath) {
    std::vector<pid_t> found;
    FileIdentity file;
    if (executablePath.empty() || !identify(executablePath, file)) return found;
    DIR* proc = ::opendir("/proc");
    if (!proc) return found;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(proc)) {
        pid_t pid = 0;
        if (parsePid(entry->d_name, pid) && pid != self && runsFile(pid, file)) found.push_back(pid);
    }
    ::closedir(proc);
    // readdir promises no order; sorting makes "first" mean the lowest id.
    std::sort(found.begin(), found.end());
    return found;
}

EndProcessResult endProcessRunningFile(const std::string& executablePath, std::chrono::milliseconds waitLimit) {
    FileIdentity file;
    if (executablePath.empty() || !identify(executablePath, file)) return EndProcessResult::NotRunning;
    // The first process that gets as far as a signal decides the result, and later ones are left
    // alone. Candidates that ended or no longer run the file are passed over.
    for (pid_t pid : processesRunningFile(executablePath)) {
        const int pidfd = openProcessDescriptor(pid);
        if (pidfd < 0) {
            if (errno != ENOSYS) continue;  // ended meanwhile
            // Kernels without process descriptors: check once more right before the signal.
            if (!runsFile(pid, file)) continue;
            // ESRCH means the process ended after the last check, so there was nothing left to
            // end.
            if (::kill(pid, SIGTERM) != 0)
                return errno == ESRCH ? EndProcessResult::NotRunning : EndProcessResult::Failed;
            return waitByPolling(pid, waitLimit) ? EndProcessResult::Ended : EndProcessResult::StillRunning;
        }
        // The descriptor pins the process: if it still runs the file now, the signal reaches exactly it.
        if (!runsFile(pid, file)) {
            ::close(pidfd);
            continue;
        }
        if (!signalThroughDescriptor(pidfd, SIGTERM)) {
            ::close(pidfd);
            return EndProcessResult::Failed;
        }
        const bool exited = waitThroughDescriptor(pidfd, waitLimit);
        ::close(pidfd);
        return exited ? EndProcessResult::Ended : EndProcessResult::StillRunning;
    }
    // Nothing was found, or every candidate dropped out before the signal.
    return EndProcessResult::NotRunning;
}

}  // namespace tessaly::platform
