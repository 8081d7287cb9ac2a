/*
 * Starts a program in a child process, collects what it prints and returns that with its exit
 * code. One way of running uses two pipes, which keep output and errors apart; the other uses a
 * pseudo-terminal, where both arrive as one stream. Either way the output is read before the child
 * is waited for, since a child blocked on a full pipe or terminal would never exit. A shared time
 * limit ends a program that hangs.
 */
#include "tests/cli/ProgramRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace tessaly::testing {

namespace {

constexpr int kTimeoutMs = 120000;  // a converter that has not finished by then hangs

// The returned pointers lead into `storage`, which therefore has to outlive them and stay
// unchanged until execv. The closing null pointer is how execv finds the end of the list.
std::vector<char*> argv(const std::string& program, const std::vector<std::string>& arguments,
                        std::vector<std::string>& storage) {
    storage.clear();
    storage.push_back(program);
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> result;
    for (std::string& s : storage) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Called only in the child after the fork, so the test's own environment stays as it was for later
// runs.
void applyEnvironment(const std::map<std::string, std::string>& environment) {
    for (const auto& [name, value] : environment) {
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
}

int exitCodeOf(pid_t pid) {
    int status = 0;
    // Blocks until the child ends; death by a signal, including the kill at the time limit, gives
    // -1.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Reads both descriptors until each reaches end of file; false when the time runs out.
bool drainBoth(int outFd, std::string& out, int errFd, std::string& err,
               std::chrono::steady_clock::time_point deadline) {
    char block[4096];
    bool outOpen = true, errOpen = true;
    while (outOpen || errOpen) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // poll ignores a negative descriptor and sets its revents to 0, so a stream that has ended
        // is skipped while the other is still read.
        pollfd polled[2] = {{outOpen ? outFd : -1, POLLIN, 0}, {errOpen ? errFd : -1, POLLIN, 0}};
        // Covers a timeout as well as an interrupted call; the next turn checks the deadline
        // again.
        if (poll(polled, 2, static_cast<int>(left.count())) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, not just POLLIN: a hang-up may still leave data behind,
            // and only a read of 0 or less closes the stream.
            if (polled[i].revents == 0) continue;
            const ssize_t got = read(polled[i].fd, block, sizeof block);
            if (got <= 0) {
                (i == 0 ? outOpen : errOpen) = false;
                continue;
            }
            (i == 0 ? out : err).append(block, static_cast<std::size_t>(got));
        }
    }
    return true;
}

}  // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment) {
    ProgramResult result;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return result;
    std::vector<std::string> storage;
    std::vector<char*> args = argv(program, arguments, storage);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(err[0]);
        applyEnvironment(environment);
        execv(program.c_str(), args.data());
        // Reached only if execv fails. _exit skips the exit handlers and buffered output that the
        // child copied from the test.
        _exit(127);
    }
    // While the parent holds the write ends open, the reads never reach end of file and drainBoth
    // would run to the deadline.
    close(out[1]);
    close(err[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    const bool finished = drainBoth(out[0], result.out, err[0], result.err, deadline);
    close(out[0]);
    close(err[0]);
    if (!finished) kill(pid, SIGKILL);
    result.exitCode = exitCodeOf(pid);
    return result;
}

ProgramResult runOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& waitFor, const std::string& input,
                            const std::map<std::string, std::string>& environment) {
    ProgramResult result;
    std::vector<std::string> storage;
    std::vector<char*> args = argv(program, arguments, storage);
    int terminal = -1;
    winsize size{};
    size.ws_col = 200;
    size.ws_row = 40;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
    if (pid < 0) return result;
    if (pid == 0) {
        applyEnvironment(environment);
        execv(program.c_str(), args.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    bool typed = false;
    char block[4096];
    for (;;) {
        // Searches everything received so far, so a prompt split over two reads is still found.
        if (!typed && result.out.find(waitFor) != std::string::npos) {
            if (write(terminal, input.data(), input.size()) < 0) break;
            typed = true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        pollfd polled{terminal, POLLIN, 0};
        if (poll(&polled, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t got = read(terminal, block, sizeof block);
        // On Linux, reading the master side fails with EIO once the program's side is closed, so
        // an error here is the normal end.
        if (got <= 0) break;
        result.out.append(block, static_cast<std::size_t>(got));
    }
    close(terminal);
    result.exitCode = exitCodeOf(pid);
    return result;
}

}  // namespace tessaly::testing
