#include "app/PagePreview.h"

extern "C" {
#include <mupdf/fitz.h>
}

#include <algorithm>
#include <cstdint>

#include "platform/FileSystem.h"

using tessaly::ui::Image;
using tessaly::ui::Rect;

namespace {

// Horizontal and vertical margins inside the preview frame, in pixels.
constexpr int kFrameInsetX = 3;
constexpr int kFrameInsetY = 2;
// MuPDF renders at 100 % zoom: one pixel per PDF point.
constexpr float kZoom = 100.0f / 100.0f;
// Pixels: how far below a whole number a scaled size may fall by rounding and still count as it.
constexpr double kWholePixelTolerance = 1e-6;

// The pixmap's RGBA rows as a Cairo ARGB32 surface (premultiplied, native byte order).
cairo_surface_t* toSurface(const unsigned char* samples, int width, int height, std::ptrdiff_t stride) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int targetStride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const unsigned char* source = samples + y * stride;
        auto* target = reinterpret_cast<std::uint32_t*>(data + y * targetStride);
        for (int x = 0; x < width; ++x, source += 4) {
            const std::uint32_t a = source[3];
            const std::uint32_t r = source[0] * a / 255, g = source[1] * a / 255, b = source[2] * a / 255;
            target[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

Image renderPreviewPage(const std::string& path, const std::string& password) {
    // The renderer opens the file by its path: a pipe put in a listed file's place would block the window.
    if (!tessaly::platform::isPlainFile(path)) return {};
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx) return {};
    fz_document* document = nullptr;
    fz_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    cairo_surface_t* surface = nullptr;
    fz_var(document);
    fz_var(page);
    fz_var(pixmap);
    fz_var(device);
    fz_var(surface);
    fz_try(ctx) {
        fz_register_document_handlers(ctx);
        document = fz_open_document(ctx, path.c_str());
        if (fz_needs_password(ctx, document) && !fz_authenticate_password(ctx, document, password.c_str()))
            fz_throw(ctx, FZ_ERROR_GENERIC, "the stored password does not open the document");
        page = fz_load_page(ctx, document, 0);
        const fz_rect bounds = fz_bound_page(ctx, page);
        float zoom = kZoom;
        const float longest = std::max(bounds.x1 - bounds.x0, bounds.y1 - bounds.y0);
        if (longest * zoom > kMaxPreviewSide) zoom = kMaxPreviewSide / longest;
        const fz_matrix transform = fz_scale(zoom, zoom);
        const fz_irect box = fz_round_rect(fz_transform_rect(bounds, transform));
        pixmap = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), box, nullptr, 1);
        fz_clear_pixmap_with_value(ctx, pixmap, 255);
        device = fz_new_draw_device(ctx, fz_identity, pixmap);
        fz_run_page(ctx, page, device, transform, nullptr);
        fz_close_device(ctx, device);
        surface = toSurface(fz_pixmap_samples(ctx, pixmap), fz_pixmap_width(ctx, pixmap), fz_pixmap_height(ctx, pixmap),
                            fz_pixmap_stride(ctx, pixmap));
    }
    fz_always(ctx) {
        fz_drop_device(ctx, device);
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_page(ctx, page);
        fz_drop_document(ctx, document);
    }
    fz_catch(ctx) {
        if (surface) cairo_surface_destroy(surface);
        surface = nullptr;
    }
    fz_drop_context(ctx);
    return Image::adopt(surface);
}

Rect fitPreview(const Rect& frame, int width, int height) {
    const Rect inner{frame.x + kFrameInsetX, frame.y + kFrameInsetY, frame.width - 2 * kFrameInsetX,
                     frame.height - 2 * kFrameInsetY};
    if (width <= 0 || height <= 0 || inner.width <= 0 || inner.height <= 0) return {};
    const double scale = std::min(static_cast<double>(inner.height) / height, static_cast<double>(inner.width) / width);
    // Truncated, but a product that is a whole number must not lose a pixel to rounding (792 × 144/792).
    const int drawnWidth = static_cast<int>(width * scale + kWholePixelTolerance);
    const int drawnHeight = static_cast<int>(height * scale + kWholePixelTolerance);
    return {inner.x + (inner.width - drawnWidth) / 2, inner.y + (inner.height - drawnHeight) / 2, drawnWidth,
            drawnHeight};
}
