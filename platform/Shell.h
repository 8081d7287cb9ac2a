#pragma once
// Handing files, folders and addresses to the desktop: "open" through xdg-open and "show in the file
// manager" through the freedesktop FileManager1 D-Bus interface. Programs are started with
// posix_spawnp and an argument vector (never a shell command line); nothing waits for them, and the
// children are reaped in the background so no zombie stays behind.

#include <string>
#include <vector>

namespace tessaly::platform {

// Asks the desktop to open a file, folder or address (xdg-open ARG). False when the opener could
// not be started; what the desktop does with the argument (and its errors) is the desktop's.
bool openWithDesktop(const std::string& target);

// Shows a file selected in the file manager (org.freedesktop.FileManager1.ShowItems through
// gdbus); when no session bus answers, opens the folder that contains it instead.
bool revealInFileManager(const std::string& path);

// Starts a program with the given arguments (argv[0] included) without waiting for it.
// The program is looked up in PATH when it holds no '/'. False when it could not be started.
bool spawnDetached(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace tessaly::platform
