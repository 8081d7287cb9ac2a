#pragma once
// Bitmaps of the image library: Cairo image surfaces in two pixel formats, "24-bit RGB" (opaque)
// and "32-bit ARGB" (with alpha). A surface owns its Cairo surface and is moved, never copied.
//
// Pixels are 32-bit words in native byte order: 0x00RRGGBB for Rgb24, and 0xAARRGGBB with the
// colour premultiplied by alpha for Argb32 (Cairo's convention). The helpers below convert to and
// from straight (unpremultiplied) colour so callers never handle premultiplication by hand.

#include <cairo.h>

#include <cstdint>

namespace tessaly::platform {

enum class PixelFormat { Rgb24, Argb32 };

// Limits of one bitmap. Sizes come from the files being converted, and a damaged or hostile file
// can declare any size over a few bytes; every bitmap stays within these, so that one picture
// cannot take the machine's memory. 16384 pixels is over a metre at 300 dpi; 512 MiB is 16384 x
// 8192 pixels of four bytes.
inline constexpr int kMaxSurfaceSide = 16384;
inline constexpr std::int64_t kMaxSurfaceBytes = std::int64_t{512} << 20;
inline constexpr int kSurfaceBytesPerPixel = 4;  // both formats use 32-bit words

// Whether a bitmap of width x height pixels is within the limits (both sides at least 1).
bool surfaceSizeAllowed(std::int64_t width, std::int64_t height);

// One pixel with straight (not premultiplied) colour.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

class ImageSurface {
public:
    ImageSurface() = default;
    // A new bitmap cleared to zero: black for Rgb24, fully transparent for Argb32. The result is
    // invalid (see valid()) when the size is outside surfaceSizeAllowed or the library cannot
    // allocate it.
    ImageSurface(PixelFormat format, int width, int height);
    ~ImageSurface();
    ImageSurface(ImageSurface&& other) noexcept;
    ImageSurface& operator=(ImageSurface&& other) noexcept;
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    bool valid() const { return surface_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }

    // The underlying Cairo surface, for drawing. Null when invalid.
    cairo_surface_t* cairoSurface() const { return surface_; }

    // Row access to the raw 32-bit pixels. Call markDirty() after writing through row() when the
    // surface is drawn with Cairo afterwards.
    std::uint32_t* row(int y);
    const std::uint32_t* row(int y) const;
    void markDirty();
    // Finishes pending Cairo drawing so that row() sees it.
    void flush();

    // Straight-colour pixel access (alpha is 255 for Rgb24).
    Rgba pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba value);

private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::Rgb24;
};

// Packs a straight colour into the surface's pixel word, premultiplying for Argb32.
std::uint32_t packPixel(PixelFormat format, Rgba value);
// Unpacks a pixel word into straight colour.
Rgba unpackPixel(PixelFormat format, std::uint32_t word);

}  // namespace tessaly::platform
