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

// Loads the record's picture file. On failure the core's error channel gets
// "Couldn't read image file '<path>'" and the surface is invalid.
platform::ImageSurface loadPicture(const CKS_ImageInfo& record);

// Saves a changed picture as PNG over the record's file. A file named ".jpg" is replaced by one
// named ".png" (the record's path follows), so that the name always tells the format. On failure
// the core's error channel gets "Couldn't write image file '<path>'" and false is returned.
bool rewritePicture(CKS_ImageInfo& record, const platform::ImageSurface& surface);

// Replaces the record's picture with a copy of a PNG file made before, under the name
// rewritePicture would write. False, with the record unchanged, when the copy fails.
bool replacePictureWithCopy(CKS_ImageInfo& record, const std::string& pngPath);

// Hides a picture whose file is unusable: a zero-sized box keeps it off the slide.
void hidePicture(CKS_ImageInfo& record);

}  // namespace tessaly
