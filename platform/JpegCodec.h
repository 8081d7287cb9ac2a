#pragma once
// JPEG reading and writing with libjpeg, used by ImageFiles. Greyscale, RGB and CMYK files are
// read into an Rgb24 surface (Adobe's inverted CMYK is recognised and converted naively).

#include <string>

#include "platform/ImageSurface.h"

namespace tessaly::platform {

ImageSurface loadJpeg(const std::string& path);
bool readJpegSize(const std::string& path, int& width, int& height);
// Writes the surface's colour (alpha is dropped) at the given quality (1-100).
bool writeJpeg(const ImageSurface& surface, const std::string& path, int quality);

}  // namespace tessaly::platform
