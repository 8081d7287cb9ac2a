// updrift-skin: draws the updater's pictures into a folder.
// Usage: updrift-skin FOLDER [STAMP_FILE]. Exit code 0 when every picture was written.
#include <cstdio>
#include <fstream>
#include <string>

#include "updater/skin/Pictures.h"
#include "platform/FileSystem.h"

// Returns 2 when the folder argument is missing and 1 when at least one picture failed.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: updrift-skin FOLDER [STAMP_FILE]\n");
        return 2;
    }
    std::string folder = argv[1];
    // The writers append file names directly, so "out" must become "out/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    int failures = 0;
    // Every writer runs even after an earlier failure, so the message reports the full count.
    failures += updrift_skin::writeSidePicture(folder) ? 0 : 1;
    failures += updrift_skin::writeNoReleaseNotice(folder) ? 0 : 1;
    failures += updrift_skin::writeErrorNotice(folder) ? 0 : 1;
    failures += updrift_skin::writeLoadingAnimation(folder) ? 0 : 1;
    if (failures != 0) {
        std::fprintf(stderr, "updrift-skin: %d picture(s) could not be written under %s\n", failures, folder.c_str());
        return 1;
    }
    // Reached only when all pictures were written, so a failed run leaves the stamp file
    // untouched.
    if (argc >= 3) tessaly::platform::writeFile(argv[2], "updater pictures written\n");
    return 0;
}
