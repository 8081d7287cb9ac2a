#pragma once
// File-system operations the converter needs, on POSIX calls. Paths are UTF-8 with '/' separators;
// no length limit applies to them.

#include <cstdint>
#include <ctime>
#include <cstddef>
#include <string>
#include <vector>

namespace tessaly::platform {

bool fileExists(const std::string& path);  // anything that is not a directory
bool isDirectory(const std::string& path);
// A plain (regular) file, or a symbolic link to one: not a folder, a pipe, a device or a socket.
bool isPlainFile(const std::string& path);
// The path's last component is a symbolic link (whatever it points at, if anything).
bool isSymbolicLink(const std::string& path);
// Both paths lead to the same existing file or folder (same device and inode, links followed).
bool sameFile(const std::string& a, const std::string& b);
// Size in bytes, or -1 when the file cannot be examined.
std::int64_t fileSize(const std::string& path);
// Last modification time, or -1 when the file cannot be examined.
std::time_t modificationTime(const std::string& path);

// Creates the directory with all missing parents (mkdir -p). A trailing '/' is allowed.
// True when the directory exists afterwards.
bool makeDirectories(const std::string& path);

// Creates a folder that the program empties or fills with files of fixed names, with all missing
// parents as makeDirectories does. True only when the folder's last component is a real folder
// afterwards: a symbolic link there (even one to a folder) gives false, because working through it
// would delete or replace files in the link's target.
bool makeWorkingFolder(const std::string& path);

// Copies a plain file (see InputFile: a pipe or a device is never read), replacing the target when
// it exists. False when the source cannot be read or the target cannot be written completely, and
// when the target is a symbolic link (it is never written through).
bool copyFile(const std::string& from, const std::string& to);

// Removes a file, or a symbolic link itself (never its target). False for a folder or on failure.
bool removeFile(const std::string& path);

// Removes a folder and everything in it. The work runs on opened folder descriptors and never
// follows a symbolic link, not even one put in a folder's place while the removal runs: a link,
// inside the folder or at `path` itself, is removed and its target left alone. A plain file at
// `path` is not removed (false). Stops at the first entry that cannot be removed and returns false.
bool removeFolderRecursive(const std::string& path);

// Removes the entries directly in a folder that only ever holds files (a link among them is
// removed, never followed), then the folder itself. A subfolder, or an entry that cannot be
// removed, stops the work and leaves the folder (false). A symbolic link at `path` is removed itself.
bool removeFolderOfFiles(const std::string& path);

// The plain files below `folder`, as paths relative to it ('/' separators, no leading '/'), depth
// first: each folder's entries in the order the file system lists them, a subfolder's files where
// the subfolder is listed. Symbolic links are neither listed nor followed, and `folder` is not
// entered when it is a link itself; pipes, devices and sockets are left out. The file that `except`
// names (the same file, by device and inode), when it exists, is left out too.
std::vector<std::string> listPlainFiles(const std::string& folder, const std::string& except = {});

// Makes a new folder, readable and writable by the user only, inside `parent` (which must exist)
// with a name of `prefix` followed by six random characters, as mkdtemp does: nobody else can have
// put anything in it. Returns its path with a trailing '/', or "" on failure (errno says why).
std::string makePrivateFolder(const std::string& parent, const std::string& prefix);

// The names of the entries directly in a folder (not "." and ".."), in the order the file system
// lists them; empty when the folder cannot be read. A folder that is a symbolic link is not read.
std::vector<std::string> folderEntries(const std::string& folder);

// Removes a folder only when it is empty (rmdir). False otherwise.
bool removeEmptyFolder(const std::string& path);

// Renames without ever replacing an existing target: false when the target exists or the
// rename fails for any other reason.
bool renameNoReplace(const std::string& from, const std::string& to);

// Renames a file over `to` in one step (rename(2)): a file already at `to` is replaced, and a
// reader sees either the old file or the new one, never a part. False on failure.
bool replaceFile(const std::string& from, const std::string& to);

// Renames a folder, replacing an empty folder at `to` (rename(2)); for file systems where
// renameNoReplace cannot take a folder. False on failure.
bool renameFolder(const std::string& from, const std::string& to);

// Whole-file helpers. readFile returns false when the file cannot be read.
bool readFile(const std::string& path, std::string& contents);
bool writeFile(const std::string& path, const std::string& contents);
// Writes all `size` bytes to the descriptor, again after an interrupted call. False on an error.
bool writeAll(int fd, const char* data, size_t size);

// The path without trailing '/' (a lone "/" stays): a trailing '/' would make the system follow a
// link in the path's last component.
std::string withoutTrailingSlashes(std::string path);

// The folder part of a path including its trailing '/', or "" when the path has no '/'.
std::string parentFolder(const std::string& path);
// The part after the last '/'.
std::string fileNameOf(const std::string& path);

}  // namespace tessaly::platform
