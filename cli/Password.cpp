#include "cli/Password.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/InputFile.h"

namespace tessaly::cli {

namespace {

constexpr const char* kPasswordVariable = "TESSALY_PASSWORD";
constexpr std::size_t kPasswordFileLimit = 4096;  // bytes read of a password file


std::string firstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The terminal settings to put back if the user interrupts the prompt.
termios savedTerminal;
volatile std::sig_atomic_t echoIsOff = 0;

void restoreEchoAndStop(int signal) {
    if (echoIsOff) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

std::optional<std::string> givenPassword(const std::string& passwordFile, std::string& error) {
    if (!passwordFile.empty()) {
        // Only a plain file is read (a pipe or a device could make the read wait or run without
        // end), and only its first kPasswordFileLimit bytes: a password is one short line.
        platform::InputFile file;
        if (!file.open(passwordFile)) {
            error = "cannot read password file " + passwordFile + ": " + file.failureReason();
            return std::nullopt;
        }
        std::string contents(kPasswordFileLimit, '\0');
        const long got = file.read(contents.data(), contents.size());
        if (got < 0) {
            error = "cannot read password file " + passwordFile + ": " + file.failureReason();
            return std::nullopt;
        }
        contents.resize(static_cast<std::size_t>(got));
        return firstLine(contents);
    }
    if (const char* value = std::getenv(kPasswordVariable)) return std::string(value);
    return std::nullopt;
}

bool canPrompt() { return isatty(STDIN_FILENO) == 1; }

std::optional<std::string> promptPassword(const std::string& prompt) {
    if (!canPrompt()) return std::nullopt;

    // Echo goes off before the prompt appears, so that nothing typed in answer is ever shown.
    termios quiet{};
    const bool haveTerminal = tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
    struct sigaction previousInterrupt {
    }, previousTerminate{}, restoring{};
    if (haveTerminal) {
        restoring.sa_handler = restoreEchoAndStop;
        sigemptyset(&restoring.sa_mask);
        sigaction(SIGINT, &restoring, &previousInterrupt);
        sigaction(SIGTERM, &restoring, &previousTerminate);
        quiet = savedTerminal;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        quiet.c_lflag |= ECHONL;
        echoIsOff = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    std::fputs(prompt.c_str(), stderr);
    std::fflush(stderr);

    std::string line;
    bool complete = false;
    char c = 0;
    while (read(STDIN_FILENO, &c, 1) == 1) {
        if (c == '\n') {
            complete = true;
            break;
        }
        line += c;
    }

    if (haveTerminal) {
        if (echoIsOff) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        echoIsOff = 0;
        sigaction(SIGINT, &previousInterrupt, nullptr);
        sigaction(SIGTERM, &previousTerminate, nullptr);
    }
    if (!complete && line.empty()) {
        std::fputc('\n', stderr);
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace tessaly::cli
