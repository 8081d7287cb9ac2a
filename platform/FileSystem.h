#pragma once
// File-system operations the converter needs, on POSIX calls. Paths are UTF-8 with '/' separators;
// no length limit applies to them.

#include <cstdint>
#include <ctime>
#include <string>

namespace tessaly::platform {

bool fileExists(const std::string& path);   // anything that is not a directory
bool isDirectory(const std::string& path);
// Size in bytes, or -1 when the file cannot be examined.
std::int64_t fileSize(const std::string& path);
// Last modification time, or -1 when the file cannot be examined.
std::time_t modificationTime(const std::string& path);

// Creates the directory with all missing parents (mkdir -p). A trailing '/' is allowed.
// True when the directory exists afterwards.
bool makeDirectories(const std::string& path);

// Copies a file, replacing the target when it exists. False when the source cannot be read
// or the target cannot be written completely.
bool copyFile(const std::string& from, const std::string& to);

// Removes a folder and everything in it. Symbolic links are removed, never followed.
// Stops at the first entry that cannot be removed and returns false.
bool removeFolderRecursive(const std::string& path);

// Renames without ever replacing an existing target: false when the target exists or the
// rename fails for any other reason.
bool renameNoReplace(const std::string& from, const std::string& to);

// Whole-file helpers. readFile returns false when the file cannot be read.
bool readFile(const std::string& path, std::string& contents);
bool writeFile(const std::string& path, const std::string& contents);

// The folder part of a path including its trailing '/', or "" when the path has no '/'.
std::string parentFolder(const std::string& path);
// The part after the last '/'.
std::string fileNameOf(const std::string& path);

}  // namespace tessaly::platform
