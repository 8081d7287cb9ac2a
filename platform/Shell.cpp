#include "platform/Shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

extern char** environ;

namespace tessaly::platform {

namespace {

// Seconds gdbus may wait for the file manager to answer before the folder is opened instead.
constexpr const char* kFileManagerTimeoutSeconds = "5";

bool spawn(const std::string& program, const std::vector<std::string>& arguments, pid_t& pid) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

// Waits for the child in the background so it never lingers as a zombie.
void reapInBackground(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
}

// file:// address of an absolute path, every byte outside the unreserved set and '/' percent-encoded
// (this also keeps quotes out of the GVariant text handed to gdbus).
std::string fileUri(const std::string& path) {
    std::string uri = "file://";
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

std::string containingFolder(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const auto slash = trimmed.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : trimmed.substr(0, slash);
}

}  // namespace

bool spawnDetached(const std::string& program, const std::vector<std::string>& arguments) {
    if (program.empty() || arguments.empty()) return false;
    pid_t pid = 0;
    if (!spawn(program, arguments, pid)) return false;
    reapInBackground(pid);
    return true;
}

bool openWithDesktop(const std::string& target) {
    if (target.empty()) return false;
    return spawnDetached("xdg-open", {"xdg-open", target});
}

bool revealInFileManager(const std::string& path) {
    if (path.empty()) return false;
    const std::string items = "['" + fileUri(path) + "']";
    const std::vector<std::string> arguments = {"gdbus",
                                                "call",
                                                "--session",
                                                "--timeout",
                                                kFileManagerTimeoutSeconds,
                                                "--dest",
                                                "org.freedesktop.FileManager1",
                                                "--object-path",
                                                "/org/freedesktop/FileManager1",
                                                "--method",
                                                "org.freedesktop.FileManager1.ShowItems",
                                                items,
                                                ""};
    pid_t pid = 0;
    if (!spawn("gdbus", arguments, pid)) return openWithDesktop(containingFolder(path));
    // The answer decides whether the folder must be opened instead; wait for it off the caller's thread.
    const std::string folder = containingFolder(path);
    std::thread([pid, folder] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) openWithDesktop(folder);
    }).detach();
    return true;
}

}  // namespace tessaly::platform
