#include "extract/PictureFiles.h"

#include <cstdio>

#include "Error.h"
#include "platform/ImageFiles.h"

namespace tessaly {

namespace {

constexpr const char* kJpegExtension = ".jpg";
constexpr const char* kPngExtension = ".png";

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string format(const char* pattern, int pageNumber, const std::string& fileRoot, int counter) {
    const int size = std::snprintf(nullptr, 0, pattern, pageNumber, fileRoot.c_str(), counter);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(out.data(), out.size() + 1, pattern, pageNumber, fileRoot.c_str(), counter);
    return out;
}

}  // namespace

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

platform::ImageSurface loadPicture(const CKS_ImageInfo& record) {
    platform::ImageSurface surface = platform::loadImage(record.filePath);
    if (!surface.valid()) error(errIO, -1, "Couldn't read image file '{0:s}'", record.filePath.c_str());
    return surface;
}

bool rewritePicture(CKS_ImageInfo& record, const platform::ImageSurface& surface) {
    std::string target = record.filePath;
    const bool wasJpeg = endsWith(target, kJpegExtension);
    if (wasJpeg) target.replace(target.size() - 4, 4, kPngExtension);
    if (!platform::savePng(surface, target)) {
        error(errIO, -1, "Couldn't write image file '{0:s}'", target.c_str());
        return false;
    }
    if (wasJpeg) {
        std::remove(record.filePath.c_str());
        record.filePath = target;
    }
    return true;
}

void hidePicture(CKS_ImageInfo& record) {
    record.width = 0;
    record.height = 0;
}

}  // namespace tessaly
