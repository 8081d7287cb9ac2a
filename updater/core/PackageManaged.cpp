/*
 * Decides from write access to the program's folder, then from a whole-line match in the package's
 * file list.
 */
#include "updater/core/PackageManaged.h"

#include <unistd.h>

#include <fstream>

#include "platform/FileSystem.h"

namespace tessaly::updater {

bool installedByPackageManager(const std::string& installedPath, const std::string& packageFileList) {
    if (installedPath.empty()) return false;
    const std::string folder = platform::parentFolder(installedPath);
    if (folder.empty() || ::access(folder.c_str(), W_OK) != 0) return true;
    // A list that cannot be opened yields no lines, so the answer is false.
    std::ifstream list(packageFileList);
    std::string line;
    while (std::getline(list, line))
        if (line == installedPath) return true;
    return false;
}

}  // namespace tessaly::updater
