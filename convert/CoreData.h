#pragma once
// Where the PDF core finds its CMap and Unicode data, set up in one place for every program.

#include <string>

namespace tessaly {

// The core's resource configuration shipped in the data folder (share/tessaly/CMAP/cmapfile). Its
// folder holds the CMap resources.
std::string coreConfigurationFile();

// Replaces the core's process-wide parameters. The configuration file's folder holds the CMap and
// Unicode resources when the program ships its own; otherwise (an empty path or no such folder)
// the core's default data directory (poppler-data) is used.
void setUpCoreData(const std::string& configFile);

}  // namespace tessaly
