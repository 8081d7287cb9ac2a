#pragma once
// Installing a downloaded update. A build update ends the running program (only a process of this
// user whose executable is the installed file), keeps the installed executable as "<name>.old" (an
// older ".old" is deleted first), moves "<name>.new" into its place and starts it. A release update
// starts the downloaded installer. Nothing downloaded is moved into place or started unless its
// signature verifies with the publisher's key at that moment.

#include <chrono>
#include <functional>
#include <string>

namespace tessaly::updater {

struct InstallOutcome {
    enum class Status {
        Installed,  // done; the new program or the installer was started
        Rejected,   // the file's signature failed (the file was deleted): shown like a failed download
        Failed,     // a file could not be deleted or renamed: `message` names it
    };
    Status status = Status::Failed;
    std::string message;
};

class Installer {
public:
    // Starts a file; false when it could not be started.
    using Starter = std::function<bool(const std::string& path)>;

    explicit Installer(std::string publicKey);

    // How the new executable is started (directly, without a shell, unless replaced).
    void setExecutableStarter(Starter starter) { startExecutable_ = std::move(starter); }
    // How a release installer is opened (by the desktop, unless replaced).
    void setInstallerOpener(Starter opener) { openInstaller_ = std::move(opener); }
    // How long to wait for the running program to exit after asking it to end.
    void setEndWait(std::chrono::milliseconds wait) { endWait_ = wait; }

    InstallOutcome installBuildUpdate(const std::string& installedPath, const std::string& signature);
    InstallOutcome startReleaseInstaller(const std::string& installerPath, const std::string& signature);

private:
    bool verified(const std::string& path, const std::string& signature) const;

    std::string publicKey_;
    Starter startExecutable_;
    Starter openInstaller_;
    std::chrono::milliseconds endWait_;
};

}  // namespace tessaly::updater
