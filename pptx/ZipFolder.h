#pragma once
// Zips a folder tree into a .zip archive (the package folder into the .pptx container).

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
// the package. Pipes, devices and sockets are left out as well.
//
// A file that cannot be added is reported on standard output ("error in opening %s for
// reading\n" and the like) and skipped; the other files still go in. Returns false only when
// the archive cannot be created or cannot be completed on close.
bool zipFolder(const KSString& zipPath, const KSString& folderPath);

}  // namespace tessaly::pptx
