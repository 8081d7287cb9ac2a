/*
 * Loads PNG and JPEG pictures into surfaces, reads their sizes and writes surfaces back to disk.
 * Loading and size queries first sniff the file's leading bytes, then use libpng here or hand over
 * to the JPEG codec. Saving a PNG flushes the surface, then feeds libpng one row at a time through
 * a callback that turns pixel words into straight-colour bytes. PNG saves also add to one
 * process-wide statistics object. Failures come back as an invalid surface or false.
 */
#include "platform/ImageFiles.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/JpegCodec.h"

namespace tessaly::platform {

namespace {

// Fastest zlib level: pictures are rewritten once per clip, crop and merge, and the package is
// deflated again when it is zipped.
constexpr int kPngCompressionLevel = 1;
constexpr int kPngBitDepth = 8;

struct EncoderEntry {
    ImageEncoderId id;
    const char* formatDescription;
};

// Searched in order by findImageEncoder. The descriptions must be upper case, because the search
// word is upper-cased before an exact comparison.
constexpr std::array<EncoderEntry, 2> kEncoders{{
    {ImageEncoderId::Png, "PNG"},
    {ImageEncoderId::Jpeg, "JPEG"},
}};

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<unsigned char, 3> kJpegSignature{0xFF, 0xD8, 0xFF};

enum class FileKind { Png, Jpeg, Unknown };

// One object, built on first use and shared by the timer, the getter and the reset; its fields are
// updated without a lock.
PngWriteStatistics& statistics() {
    static PngWriteStatistics totals;
    return totals;
}

// Adds the time from construction to destruction to the PNG statistics.
class PngWriteTimer {
public:
    PngWriteTimer() : start_(std::chrono::steady_clock::now()) {}
    // Runs as savePng returns, after the file is closed, so writing out the stream's buffered data
    // is included in the time.
    ~PngWriteTimer() {
        statistics().files += 1;
        statistics().seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    PngWriteTimer(const PngWriteTimer&) = delete;
    PngWriteTimer& operator=(const PngWriteTimer&) = delete;

private:
    std::chrono::steady_clock::time_point start_;
};

FileKind sniff(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return FileKind::Unknown;
    std::array<unsigned char, 8> head{};
    const size_t n = std::fread(head.data(), 1, head.size(), file);
    std::fclose(file);
    // The count is tested first, since a file shorter than the signature leaves the rest of head
    // zeroed.
    if (n >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), head.begin()))
        return FileKind::Png;
    if (n >= kJpegSignature.size() && std::equal(kJpegSignature.begin(), kJpegSignature.end(), head.begin()))
        return FileKind::Jpeg;
    return FileKind::Unknown;
}

ImageSurface loadPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Has to be read before the next line replaces the file's own format with the requested one;
    // libpng sets this flag for a transparent colour too.
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    if (!surfaceSizeAllowed(image.width, image.height)) {  // refused before the pixels are read
        png_image_free(&image);
        return {};
    }
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    // PNG_IMAGE_SIZE depends on the format set above: at four bytes per pixel, a 100 x 50 picture
    // takes 20000 bytes.
    std::vector<unsigned char> buffer(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which the rowBytes step below relies on.
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    ImageSurface surface(hasAlpha ? PixelFormat::Argb32 : PixelFormat::Rgb24, width, height);
    if (!surface.valid()) return {};
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = buffer.data() + static_cast<size_t>(y) * rowBytes;
        std::uint32_t* out = surface.row(y);
        // For an opaque picture packPixel drops the alpha byte; otherwise it premultiplies the
        // straight colour that libpng delivers.
        for (int x = 0; x < width; ++x, in += 4) out[x] = packPixel(surface.format(), Rgba{in[0], in[1], in[2], in[3]});
    }
    // The writes through row() bypassed Cairo, so it has to be told before it draws with this
    // surface.
    surface.markDirty();
    return surface;
}

// libpng's own handlers print to standard error; the library's callers report failures themselves.
[[noreturn]] void quietPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietPngWarning(png_structp, png_const_charp) {}

// Fills `out` with row `y` of the picture as RGB or RGBA bytes.
using PngRowSource = void (*)(const void* context, int y, unsigned char* out);

// Writes the rows one at a time through `rowBuffer` (one row of bytes), so that no copy of the
// whole picture is needed. Kept free of C++ objects with destructors between setjmp and the
// libpng calls, since libpng reports errors by longjmp.
bool writePngRows(std::FILE* file, int width, int height, bool withAlpha, PngRowSource source, const void* context,
                  unsigned char* rowBuffer) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietPngError, quietPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Errors in the libpng calls below jump back here through quietPngError. png and info are not
    // changed after this point, so their values are still defined after the jump and both can be
    // released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, kPngCompressionLevel);
    // The Up filter is nearly free to compute and helps photographs and gradients a lot.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kPngBitDepth,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Without interlacing, libpng takes each row once, from top to bottom, so one buffer can
        // be reused.
        source(context, y, rowBuffer);
        png_write_row(png, rowBuffer);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::string normalisedFormatWord(std::string_view word) {
    // The cast matters because isspace is undefined for negative char values, which bytes above
    // 127 can be.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!word.empty() && isSpace(word.front())) word.remove_prefix(1);
    while (!word.empty() && isSpace(word.back())) word.remove_suffix(1);
    std::string upper(word);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // With the trimming above, " jpg " becomes "JPEG", the spelling in kEncoders.
    if (upper == "JPG") return "JPEG";
    if (upper == "TIF") return "TIFF";
    return upper;
}

}  // namespace

bool findImageEncoder(std::string_view formatWord, ImageEncoderId& encoder) {
    const std::string word = normalisedFormatWord(formatWord);
    for (const EncoderEntry& entry : kEncoders) {
        if (word == entry.formatDescription) {
            encoder = entry.id;
            return true;
        }
    }
    return false;
}

ImageSurface loadImage(const std::string& path) {
    switch (sniff(path)) {
        case FileKind::Png: return loadPng(path);
        case FileKind::Jpeg: return loadJpeg(path);
        case FileKind::Unknown: break;
    }
    return {};
}

bool readImageSize(const std::string& path, int& width, int& height) {
    switch (sniff(path)) {
        case FileKind::Png: {
            png_image image;
            std::memset(&image, 0, sizeof image);
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
            width = static_cast<int>(image.width);
            height = static_cast<int>(image.height);
            png_image_free(&image);
            return true;
        }
        case FileKind::Jpeg: return readJpegSize(path, width, height);
        case FileKind::Unknown: break;
    }
    return false;
}

PngWriteStatistics pngWriteStatistics() { return statistics(); }

void resetPngWriteStatistics() { statistics() = PngWriteStatistics{}; }

namespace {

// Matches PngRowSource, so context has to point to an ImageSurface. Unpacking undoes the
// premultiplication, since PNG stores straight colour. Three bytes per pixel are written for Rgb24
// and four for Argb32, the same choice savePng makes when sizing the buffer; if the two differed,
// rows would overrun it or come out misaligned.
void surfaceRowAsBytes(const void* context, int y, unsigned char* out) {
    const ImageSurface& surface = *static_cast<const ImageSurface*>(context);
    const bool withAlpha = surface.format() == PixelFormat::Argb32;
    const std::uint32_t* in = surface.row(y);
    for (int x = 0; x < surface.width(); ++x) {
        const Rgba p = unpackPixel(surface.format(), in[x]);
        *out++ = p.r;
        *out++ = p.g;
        *out++ = p.b;
        if (withAlpha) *out++ = p.a;
    }
}

}  // namespace

bool savePng(const ImageSurface& surface, const std::string& path) {
    errno = 0;  // stays 0 when the failure is not the system's
    if (!surface.valid()) return false;
    const PngWriteTimer timer;
    const bool withAlpha = surface.format() == PixelFormat::Argb32;
    const int channels = withAlpha ? 4 : 3;
    // Allocated here and not in writePngRows, where a longjmp would skip the vector's destructor.
    // A 100-pixel row takes 400 bytes with alpha and 300 without.
    std::vector<unsigned char> rowBuffer(static_cast<size_t>(surface.width()) * channels);
    // Rows are read straight from memory, so pending Cairo drawing must land there first; flush()
    // is not const, hence the cast.
    const_cast<ImageSurface&>(surface).flush();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written =
        writePngRows(file, surface.width(), surface.height(), withAlpha, surfaceRowAsBytes, &surface, rowBuffer.data());
    const int writeError = errno;
    // Closing writes out what the stream still buffers, so a full disk may show up here first. A
    // failed close therefore fails the save, with errno left as fclose set it.
    const bool closed = std::fclose(file) == 0;
    if (!written) errno = writeError;  // the write's reason, not what closing the stream said after it
    return written && closed;
}

bool saveJpeg(const ImageSurface& surface, const std::string& path, int quality) {
    return writeJpeg(surface, path, quality);
}

bool saveImage(const ImageSurface& surface, const std::string& path, ImageEncoderId encoder) {
    constexpr int kDefaultJpegQuality = 90;  // visually lossless for photographs
    switch (encoder) {
        case ImageEncoderId::Png: return savePng(surface, path);
        case ImageEncoderId::Jpeg: return saveJpeg(surface, path, kDefaultJpegQuality);
    }
    return false;
}

}  // namespace tessaly::platform
