#pragma once
// Helpers shared by the pptx tests: reading files and archives, and the package validator.

#include <cstdint>
#include <string>
#include <vector>

namespace tessaly::pptx::testing {

// The whole file, or "" when it cannot be read; `exists` tells the two apart when needed.
std::string readFileBytes(const std::string& path, bool* exists = nullptr);

// One entry of a zip archive as read back with minizip's reader.
struct ZipEntry {
    std::string name;
    std::string contents;
    int compressionMethod = -1;  // 8 = deflate
    // Entry date and time as stored (month 0-11, full year).
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Every entry of the archive in archive order; false when it cannot be opened or read.
bool readZip(const std::string& zipPath, std::vector<ZipEntry>& entries);

}  // namespace tessaly::pptx::testing
