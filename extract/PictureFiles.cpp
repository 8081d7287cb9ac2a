/*
 * Builds the folder and file names of extracted pictures and swaps a picture's file for a changed
 * one. rewritePicture and replacePictureWithCopy share one sequence: pngTarget picks the name, the
 * new file is written, and only then does adoptTarget drop a replaced JPEG and update the record.
 * A failed write therefore leaves the record's path as it was.
 */
#include "extract/PictureFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Error.h"
#include "platform/FileSystem.h"
#include "platform/ImageFiles.h"

namespace tessaly {

namespace {

constexpr const char* kJpegExtension = ".jpg";
constexpr const char* kPngExtension = ".png";

// The first snprintf only measures, the second writes. `pattern` must take an int, a string and an
// int, in that order. A counter above 999 widens the name, as in "page12-Image-1000.jpg"; a
// formatting error gives an empty string.
std::string format(const char* pattern, int pageNumber, const std::string& fileRoot, int counter) {
    const int size = std::snprintf(nullptr, 0, pattern, pageNumber, fileRoot.c_str(), counter);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(out.data(), out.size() + 1, pattern, pageNumber, fileRoot.c_str(), counter);
    return out;
}

}  // namespace

// "out" and page 3 give "out/Page3/"; an empty images folder gives the relative "Page3/", with no
// leading slash.
std::string pictureFolder(const std::string& imagesFolder, int pageNumber) {
    std::string folder = imagesFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "Page" + std::to_string(pageNumber) + "/";
}

std::string jpegImageFileName(int pageNumber, const std::string& fileRoot, int counter) {
    return format("page%d-%s-%03d.jpg", pageNumber, fileRoot, counter);
}

std::string pngImageFileName(int pageNumber, const std::string& fileRoot, int counter) {
    return format("page%d-%s-%03d.png", pageNumber, fileRoot, counter);
}

std::string shadeFillFileName(int pageNumber, const std::string& fileRoot, int counter) {
    return format("page%d-shadefill-%s-%03d.png", pageNumber, fileRoot, counter);
}

void PictureWriteFailures::note(const std::string& path, int errorNumber) noexcept {
    // A non-empty text marks a failure as already noted, so later calls change nothing.
    if (!first_.empty()) return;
    try {
        first_ = path + ": " + (errorNumber != 0 ? std::strerror(errorNumber) : "the picture could not be encoded");
    } catch (...) {
        // Memory too short for the words: the failure stays unnoted.
    }
}

void reportWriteFailure(const std::string& path, int errorNumber, PictureWriteFailures* failures) {
    error(errIO, -1, "Couldn't write image file '{0:s}'", path.c_str());
    if (failures) failures->note(path, errorNumber);
}

platform::ImageSurface loadPicture(const CKS_ImageInfo& record) {
    platform::ImageSurface surface = platform::loadImage(record.filePath);
    if (!surface.valid()) error(errIO, -1, "Couldn't read image file '{0:s}'", record.filePath.c_str());
    return surface;
}

namespace {

// Where a changed picture goes: its own file, or for a JPEG the same name ending in ".png".
std::string pngTarget(const CKS_ImageInfo& record) {
    std::string target = record.filePath;
    // The match is case-sensitive, and a name with any other ending is kept, so the PNG then
    // overwrites that file.
    if (target.ends_with(kJpegExtension)) target.replace(target.size() - 4, 4, kPngExtension);
    return target;
}

// Once the PNG is written: a JPEG it replaces is removed and the record follows the new name.
void adoptTarget(CKS_ImageInfo& record, const std::string& target) {
    // With equal names the new PNG already sits at the record's path, and removing that file would
    // delete it.
    if (target == record.filePath) return;
    platform::removeFile(record.filePath);
    record.filePath = target;
}

}  // namespace

bool rewritePicture(CKS_ImageInfo& record, const platform::ImageSurface& surface, PictureWriteFailures* failures) {
    const std::string target = pngTarget(record);
    if (!platform::savePng(surface, target)) {
        // errno is read straight after the save, before the error report can change it.
        reportWriteFailure(target, errno, failures);
        return false;
    }
    adoptTarget(record, target);
    return true;
}

bool replacePictureWithCopy(CKS_ImageInfo& record, const std::string& pngPath) {
    const std::string target = pngTarget(record);
    if (target == pngPath) return true;
    if (!platform::copyFile(pngPath, target)) return false;
    // Runs only after the copy succeeded, since it may remove the record's old file.
    adoptTarget(record, target);
    return true;
}

// The file, path and position stay untouched; mergeSoftMaskPairs also skips an image whose box is
// zero-sized.
void hidePicture(CKS_ImageInfo& record) {
    record.width = 0;
    record.height = 0;
}

}  // namespace tessaly
