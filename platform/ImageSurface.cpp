/*
 * Owns Cairo image surfaces, limits their size and converts between straight colours and Cairo's
 * pixel words. A surface either has a Cairo handle and its size, or holds null and 0 x 0; moves
 * hand the handle over so that it is destroyed once. Row and pixel access work on Cairo's memory
 * without checks, so callers need a valid surface and coordinates within it, with flush() before
 * reading drawn pixels and markDirty() after writing.
 */
#include "platform/ImageSurface.h"

#include <utility>

namespace tessaly::platform {

namespace {

constexpr std::uint32_t kOpaqueAlpha = 255;
constexpr std::uint32_t kHalfForRounding = 127;  // rounds x * a / 255 to the nearest integer

cairo_format_t cairoFormat(PixelFormat format) {
    return format == PixelFormat::Argb32 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
}

// Channel 200 at alpha 128 gives (25600 + 127) / 255 = 100.
std::uint8_t premultiply(std::uint8_t channel, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((channel * alpha + kHalfForRounding) / kOpaqueAlpha);
}

std::uint8_t unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
    if (alpha == 0) return 0;
    // Adding alpha / 2 rounds to the nearest integer. A stored 100 at alpha 128 gives 25564 / 128
    // = 199, so a packed 200 does not come back exactly. The cap below handles a channel larger
    // than its alpha: 200 at alpha 100 gives 510, cut to 255.
    const std::uint32_t value = (channel * kOpaqueAlpha + alpha / 2) / alpha;
    return static_cast<std::uint8_t>(value > kOpaqueAlpha ? kOpaqueAlpha : value);
}

}  // namespace

bool surfaceSizeAllowed(std::int64_t width, std::int64_t height) {
    // Bounding both sides first keeps the product below from overflowing.
    if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return false;
    // The byte limit allows 134217728 pixels: 16384 x 8192 just passes, 16384 x 8193 does not.
    return width * height <= kMaxSurfaceBytes / kSurfaceBytesPerPixel;
}

ImageSurface::ImageSurface(PixelFormat format, int width, int height) : format_(format) {
    if (!surfaceSizeAllowed(width, height)) return;
    cairo_surface_t* surface = cairo_image_surface_create(cairoFormat(format), width, height);
    // Cairo reports failure through an error surface, not a null pointer, so the status is tested
    // and the error surface released.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    surface_ = surface;
    width_ = width;
    height_ = height;
}

ImageSurface::~ImageSurface() {
    if (surface_) cairo_surface_destroy(surface_);
}

ImageSurface::ImageSurface(ImageSurface&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      format_(other.format_) {}

ImageSurface& ImageSurface::operator=(ImageSurface&& other) noexcept {
    // Without this test, self-assignment would destroy the surface it is about to keep.
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        format_ = other.format_;
    }
    return *this;
}

std::uint32_t* ImageSurface::row(int y) {
    // The stride is in bytes, so the offset is added before the cast to 32-bit words.
    unsigned char* data = cairo_image_surface_get_data(surface_);
    return reinterpret_cast<std::uint32_t*>(data +
                                            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_));
}

const std::uint32_t* ImageSurface::row(int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) *
                                                             cairo_image_surface_get_stride(surface_));
}

void ImageSurface::markDirty() {
    if (surface_) cairo_surface_mark_dirty(surface_);
}

void ImageSurface::flush() {
    if (surface_) cairo_surface_flush(surface_);
}

Rgba ImageSurface::pixel(int x, int y) const { return unpackPixel(format_, row(y)[x]); }

void ImageSurface::setPixel(int x, int y, Rgba value) { row(y)[x] = packPixel(format_, value); }

std::uint32_t packPixel(PixelFormat format, Rgba value) {
    if (format == PixelFormat::Rgb24) return (std::uint32_t{value.r} << 16) | (std::uint32_t{value.g} << 8) | value.b;
    return (std::uint32_t{value.a} << 24) | (std::uint32_t{premultiply(value.r, value.a)} << 16) |
           (std::uint32_t{premultiply(value.g, value.a)} << 8) | premultiply(value.b, value.a);
}

Rgba unpackPixel(PixelFormat format, std::uint32_t word) {
    const std::uint32_t r = (word >> 16) & 0xFF;
    const std::uint32_t g = (word >> 8) & 0xFF;
    const std::uint32_t b = word & 0xFF;
    if (format == PixelFormat::Rgb24)
        return Rgba{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
    const std::uint32_t a = word >> 24;
    return Rgba{unpremultiply(r, a), unpremultiply(g, a), unpremultiply(b, a), static_cast<std::uint8_t>(a)};
}

}  // namespace tessaly::platform
