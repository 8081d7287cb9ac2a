#pragma once
// Where picture files go and how they are named, and the loading and rewriting of a picture's file
// for clipping, cropping and mask merging. Problems are reported through the PDF core's error
// channel, so they show where the core's own messages show.

#include <string>

#include "records/CKS_ImageInfo.h"
#include "platform/ImageSurface.h"

namespace tessaly {

// The per-page folder below the images folder: imagesFolder + "Page<n>/". The images folder is
// expected to end with '/'; one is added when it does not.
std::string pictureFolder(const std::string& imagesFolder, int pageNumber);

// File names of the pictures, by how the picture is stored. The counter is printed with at least
// three digits.
std::string jpegImageFileName(int pageNumber, const std::string& fileRoot, int counter);  // page3-Image-007.jpg
std::string pngImageFileName(int pageNumber, const std::string& fileRoot, int counter);   // page3-Image-007.png
std::string shadeFillFileName(int pageNumber, const std::string& fileRoot,
                              int counter);  // page4-shadefill-Image-001.png

// The first picture file that could not be written, as "PATH: reason" ("...: No space left on
// device"); later failures are not kept, the first is the one to act on.
class PictureWriteFailures {
public:
    // Notes that `path` could not be written; `errorNumber` is the errno the write left, 0 when the
    // failure was not the system's (a picture that could not be encoded).
    void note(const std::string& path, int errorNumber) noexcept;
    const std::string& first() const { return first_; }

private:
    std::string first_;
};

// Reports a picture file that could not be written: "Couldn't write image file '<path>'" on the
// core's error channel, and noted in `failures` when one is given.
void reportWriteFailure(const std::string& path, int errorNumber, PictureWriteFailures* failures);

// Loads the record's picture file. On failure the core's error channel gets
// "Couldn't read image file '<path>'" and the surface is invalid.
platform::ImageSurface loadPicture(const CKS_ImageInfo& record);

// Saves a changed picture as PNG over the record's file. A file named ".jpg" is replaced by one
// named ".png" (the record's path follows), so that the name always tells the format. On failure
// the write is reported (reportWriteFailure) and false is returned.
bool rewritePicture(CKS_ImageInfo& record, const platform::ImageSurface& surface,
                    PictureWriteFailures* failures = nullptr);

// Replaces the record's picture with a copy of a PNG file made before, under the name
// rewritePicture would write. False, with the record unchanged, when the copy fails.
bool replacePictureWithCopy(CKS_ImageInfo& record, const std::string& pngPath);

// Hides a picture whose file is unusable: a zero-sized box keeps it off the slide.
void hidePicture(CKS_ImageInfo& record);

}  // namespace tessaly
