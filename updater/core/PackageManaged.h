#pragma once
// Whether the installed program belongs to the system's package manager. Such a program is never
// replaced or reinstalled by the updater: the package manager would no longer know the files it
// owns. The updater then only says that a newer version exists.

#include <string>

namespace tessaly::updater {

// The package manager's list of the files of Tessaly's package.
inline constexpr const char* kPackageFileList = "/var/lib/dpkg/info/tessaly.list";

// True when the folder of `installedPath` is not writable by this user (an installation in the
// system's folders), or `packageFileList` names `installedPath` (also true for the administrator,
// who may write anywhere). False for an empty path.
bool installedByPackageManager(const std::string& installedPath, const std::string& packageFileList = kPackageFileList);

}  // namespace tessaly::updater
