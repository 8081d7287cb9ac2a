#include "updater/core/Installer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Shell.h"
#include "updater/core/Signature.h"
#include "updater/core/UpdateTargets.h"

namespace tessaly::updater {

namespace {

// How long the running program gets to exit after it was asked to end.
constexpr std::chrono::milliseconds kDefaultEndWait{5000};
// Permission bits given to the new executable when there is no installed one to copy them from.
constexpr mode_t kDefaultExecutableMode = 0755;
constexpr mode_t kPermissionBits = 07777 & ~(S_ISUID | S_ISGID);

InstallOutcome failed(std::string message) { return {InstallOutcome::Status::Failed, std::move(message)}; }

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

Installer::Installer(std::string publicKey)
    : publicKey_(std::move(publicKey)),
      startExecutable_([](const std::string& path) { return platform::spawnDetached(path, {path}); }),
      openInstaller_([](const std::string& path) { return platform::openWithDesktop(path); }),
      endWait_(kDefaultEndWait) {}

bool Installer::verified(const std::string& path, const std::string& signature) const {
    if (verifyFileSignature(path, signature, publicKey_)) return true;
    platform::removeFile(path);
    return false;
}

InstallOutcome Installer::installBuildUpdate(const std::string& installedPath, const std::string& signature) {
    const std::string newPath = installedPath + kNewFileSuffix;
    const std::string oldPath = installedPath + kOldFileSuffix;
    // The gate: the file about to become the program must be the publisher's, checked right now.
    if (installedPath.empty() || !verified(newPath, signature)) return {InstallOutcome::Status::Rejected, {}};

    // The download was made private (0600); the new program gets the installed one's permissions.
    struct stat installed {};
    const mode_t mode =
        ::stat(installedPath.c_str(), &installed) == 0 ? (installed.st_mode & kPermissionBits) : kDefaultExecutableMode;
    if (::chmod(newPath.c_str(), mode) != 0) return failed("Cannot make \"" + newPath + "\" executable.");

    platform::endProcessRunningFile(installedPath, endWait_);

    if (pathExists(oldPath) && !platform::removeFile(oldPath)) return failed("Cannot delete \"" + oldPath + "\".");
    const bool hadExecutable = pathExists(installedPath);
    if (hadExecutable && !platform::renameNoReplace(installedPath, oldPath))
        return failed("Cannot rename \"" + installedPath + "\" to \"" + oldPath + "\".");
    if (!platform::renameNoReplace(newPath, installedPath)) {
        // Never leave the program missing: put the old executable back.
        if (hadExecutable) platform::renameNoReplace(oldPath, installedPath);
        return failed("Cannot rename \"" + newPath + "\" to \"" + installedPath + "\".");
    }
    startExecutable_(installedPath);
    return {InstallOutcome::Status::Installed, {}};
}

InstallOutcome Installer::startReleaseInstaller(const std::string& installerPath, const std::string& signature) {
    if (installerPath.empty() || !verified(installerPath, signature)) return {InstallOutcome::Status::Rejected, {}};
    openInstaller_(installerPath);
    return {InstallOutcome::Status::Installed, {}};
}

}  // namespace tessaly::updater
