/*
 * Points the PDF core at its resource data by rebuilding the process-wide parameters from the
 * folder of a configuration file; only that file's path is used, and the file itself is not opened
 * here.
 */
#include "convert/CoreData.h"

#include <memory>

#include "GlobalParams.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"

namespace tessaly {

namespace {

constexpr const char* kCoreConfiguration = "CMAP/cmapfile";

}  // namespace

std::string coreConfigurationFile() { return platform::resourceFolder() + kCoreConfiguration; }

void setUpCoreData(const std::string& configFile) {
    globalParams.reset();
    const std::string folder = platform::parentFolder(configFile);
    if (!folder.empty() && platform::isDirectory(folder)) {
        std::string dataDir = folder;
        // A one-character folder such as "/" is kept whole, since cutting it would leave an empty
        // path.
        if (dataDir.size() > 1) dataDir.pop_back();
        globalParams = std::make_unique<GlobalParams>(dataDir.c_str());
    } else {
        globalParams = std::make_unique<GlobalParams>();
    }
}

}  // namespace tessaly
