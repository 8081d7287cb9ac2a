#pragma once
// The updater program: one instance per user, the command line of the window program, the silent
// or manual update check, and the dialog.

#include <string>
#include <vector>

namespace tessaly::updater {

// Name of the single-instance lock and of the window property that marks the running updater.
inline constexpr const char* kUpdriftInstanceName = "Updrift";

class CPenwick_UpdateApp {
public:
    // Runs the program; returns its exit code (1 when another instance was running or no window
    // could be shown, 0 otherwise).
    int run(int argc, char** argv);

    // The folder of the dialog's pictures and the window icon in the programs' data folder
    // (platform::resourceFolder()).
    static std::string resourceFolder(const std::string& dataFolder);
    static std::string iconPath(const std::string& dataFolder);
};

}  // namespace tessaly::updater
