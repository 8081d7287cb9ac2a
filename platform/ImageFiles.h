#pragma once
// Reading and writing picture files: PNG (libpng) and JPEG (libjpeg), and the table of encoders
// that the converter looks up by format word.
//
// Loading gives an Rgb24 surface for JPEG files and for PNG files without transparency, and an
// Argb32 surface for PNG files with an alpha channel or a transparent colour. PNG files are written
// at a fast compression level: the converter rewrites a picture several times (clip, crop, merge),
// so encoding speed matters more than the last few percent of size.

#include <string>
#include <string_view>

#include "platform/ImageSurface.h"

namespace tessaly::platform {

// Identifier of an encoder in the library's encoder table.
enum class ImageEncoderId { Png, Jpeg };

// Looks an encoder up by its format word: the word is trimmed and upper-cased, "JPG" stands for
// "JPEG" and "TIF" for "TIFF"; the first encoder whose format description equals the word wins.
// False (and `encoder` unchanged) when no encoder has that format.
bool findImageEncoder(std::string_view formatWord, ImageEncoderId& encoder);

// Loads a PNG or JPEG file (recognised by its first bytes, not its name). An invalid surface when
// the file is missing, of another format, or damaged.
ImageSurface loadImage(const std::string& path);

// Pixel size of a PNG or JPEG file without decoding its pixels. False when it cannot be read.
bool readImageSize(const std::string& path, int& width, int& height);

// Saves the surface with the given encoder, replacing the file. PNG keeps the alpha channel of an
// Argb32 surface; JPEG drops it. False when the file cannot be written; errno then says why (ENOSPC
// for a full disk, EFBIG past the file size limit), or is 0 when the picture itself could not be
// encoded. The same holds for the two shorthands.
bool saveImage(const ImageSurface& surface, const std::string& path, ImageEncoderId encoder);

// Shorthands for the two encoders.
bool savePng(const ImageSurface& surface, const std::string& path);
bool saveJpeg(const ImageSurface& surface, const std::string& path, int quality);

// Files written by savePng and the wall-clock time spent in it (pixel conversion, compression and
// writing), since the program started or the last reset; for benchmarks. Not thread-safe.
struct PngWriteStatistics {
    long long files = 0;
    double seconds = 0;
};
PngWriteStatistics pngWriteStatistics();
void resetPngWriteStatistics();

}  // namespace tessaly::platform
