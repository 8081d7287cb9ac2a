#pragma once
// Helpers shared by the pptx tests: reading files and archives, and the package validator.

#include <cstdint>
#include <functional>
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

// The end records of an archive without a comment, read from its last bytes.
struct ZipEndRecords {
    bool found = false;                // the classic end record closes the file
    std::uint64_t classicEntries = 0;  // its entry count (0xFFFF: see the Zip64 end record)
    bool zip64 = false;                // a Zip64 end record and its locator precede it
    std::uint64_t zip64Entries = 0;    // the Zip64 end record's entry count
};
ZipEndRecords zipEndRecords(const std::string& zipPath);

// Runs `body` in a forked child process and returns the fields it returned, so that limits, users
// and redirections set up for the body stay in the child. Records a test failure and returns no
// fields when the child does not exit normally.
std::vector<std::string> runInChildProcess(const std::function<std::vector<std::string>()>& body);

// For a child process: files may grow to `bytes` at most, and a write beyond that fails with
// EFBIG ("File too large") instead of ending the process. False when the limit cannot be set.
bool limitFileSize(std::uint64_t bytes);

// For a child process: standard output goes to the file at `path` from now on.
bool redirectStandardOutput(const std::string& path);

// The system's text for an error number, as the writers report it.
std::string systemText(int errorNumber);

}  // namespace tessaly::pptx::testing
