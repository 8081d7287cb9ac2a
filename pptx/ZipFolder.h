#pragma once
// Zips a folder tree into a .zip archive (the package folder into the .pptx container).

#include <string>

#include "foundation/KSString.h"

namespace tessaly::pptx {

// Size of the blocks in which each file is copied into the archive, in bytes.
inline constexpr int kZipCopyBlockSize = 16384;

// Writes every plain file below `folderPath` into a new archive at `zipPath`, replacing any file
// already there. Files are collected depth first in the order the file system lists them (each
// subfolder's files where the subfolder is listed) and stored deflated at zlib's default level,
// under their path relative to the folder with '/' separators and no leading '/', dated with
// their last modification time in local time. Symbolic links are neither followed nor stored: a
// link in the folder (or a folder that is itself a link) could only pull files from elsewhere into
// the package. Pipes, devices and sockets are left out as well. An archive of more entries than a
// classic zip counts (65,535) gets the Zip64 end records; so does one beyond 4 GiB.
//
// True when every file went in and the archive was completed and synced to the disk. Otherwise
// false, with `failure` = "PATH: reason": the input file that could not be opened or read, or the
// archive that could not be created, written or closed (with the file being added, if any); the
// partial archive is then removed. Nothing is printed.
bool zipFolder(const KSString& zipPath, const KSString& folderPath, std::string& failure);

}  // namespace tessaly::pptx
