#pragma once
// The package thumbnail: a plain white Windows bitmap (BMP), generated on demand. The package names
// it docProps/thumbnail.jpeg and declares it as JPEG; readers that show it sniff the content.

#include <vector>

namespace tessaly::pptx {

// Thumbnail geometry: 256 x 192 pixels (4:3, like the slides), 24 bits per pixel, 3780 pixels
// per metre (96 dpi) in both directions.
inline constexpr int kThumbnailWidth = 256;
inline constexpr int kThumbnailHeight = 192;
inline constexpr int kThumbnailPixelsPerMetre = 3780;

// The complete bitmap file: a 54-byte header (file header "BM" and a 40-byte info header, rows
// stored bottom-up) followed by the all-white pixel rows; 147,510 bytes in all.
std::vector<unsigned char> makeThumbnailBitmap();

}  // namespace tessaly::pptx
