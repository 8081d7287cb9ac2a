/*
 * Gathers glyph bitmaps, each with its matrix and clip box, and composes them into one picture.
 * add stores them, box measures their visible extent in device points, and render paints them in
 * the order they were added, so later glyphs cover earlier ones. Neither box nor render changes
 * the gathered glyphs, so they stay until clear.
 */
#include "extract/GlyphCanvas.h"
#include "records/Geometry.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaly {

namespace {

// Image pixels to device points: pixel (i, j) lies at (i / w, 1 - j / h) of the unit square,
// which the CTM takes to the device.
cairo_matrix_t pixelsToDevice(const platform::ImageSurface& pixels, const std::array<double, 6>& m) {
    // The multiplication applies toUnit first, then toDevice. In a bitmap of 10 by 20 pixels, the
    // pixel corner (5, 0) becomes (0.5, 1) in the unit square: the first row is at the top.
    cairo_matrix_t toUnit, toDevice, combined;
    cairo_matrix_init(&toUnit, 1.0 / pixels.width(), 0, 0, -1.0 / pixels.height(), 0, 1);
    cairo_matrix_init(&toDevice, m[0], m[1], m[2], m[3], m[4], m[5]);
    cairo_matrix_multiply(&combined, &toUnit, &toDevice);
    return combined;
}

}  // namespace

// The negated comparisons also turn away a NaN clip size, which a plain test for zero or less
// would let through.
void GlyphCanvas::add(platform::ImageSurface pixels, const std::array<double, 6>& ctm, const ShadeBox& clip) {
    if (!pixels.valid() || !(clip.width > 0) || !(clip.height > 0)) return;
    // Four bytes a pixel, multiplied as size_t so that a large bitmap does not overflow int.
    bytes_ += static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(pixels.height()) * 4;
    glyphs_.push_back({std::move(pixels), ctm, clip});
}

// All four corners are mapped because a rotated or skewed glyph can have its extremes at any of
// them. With no visible glyph the result is a default ShadeBox.
ShadeBox GlyphCanvas::box() const {
    double left = std::numeric_limits<double>::max(), top = left;
    double right = std::numeric_limits<double>::lowest(), bottom = right;
    for (const Glyph& glyph : glyphs_) {
        const auto& m = glyph.ctm;
        double gLeft = std::numeric_limits<double>::max(), gTop = gLeft;
        double gRight = std::numeric_limits<double>::lowest(), gBottom = gRight;
        for (const auto& [u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}}) {
            const auto [x, y] = applyToPoint(m, u, v);
            // If no corner is finite, the limits stay reversed and the glyph is skipped below.
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
            gLeft = std::min(gLeft, x);
            gTop = std::min(gTop, y);
            gRight = std::max(gRight, x);
            gBottom = std::max(gBottom, y);
        }
        // Only the part inside the clip shows.
        gLeft = std::max(gLeft, glyph.clip.x);
        gTop = std::max(gTop, glyph.clip.y);
        gRight = std::min(gRight, glyph.clip.x + glyph.clip.width);
        gBottom = std::min(gBottom, glyph.clip.y + glyph.clip.height);
        if (gLeft >= gRight || gTop >= gBottom) continue;
        left = std::min(left, gLeft);
        top = std::min(top, gTop);
        right = std::max(right, gRight);
        bottom = std::max(bottom, gBottom);
    }
    if (left > right || top > bottom) return {};
    // Rounds outwards: 10.3 to 20.2 becomes a start of 10 and a width of 11. The left and top
    // edges must be rounded first, since the size is taken from them.
    left = std::floor(left);
    top = std::floor(top);
    return {left, top, std::ceil(right) - left, std::ceil(bottom) - top};
}

platform::ImageSurface GlyphCanvas::render(const ShadeBox& area, double pixelsPerPoint) const {
    platform::ImageSurface picture(platform::PixelFormat::Argb32, static_cast<int>(area.width * pixelsPerPoint),
                                   static_cast<int>(area.height * pixelsPerPoint));
    if (!picture.valid()) return picture;
    cairo_t* cr = cairo_create(picture.cairoSurface());
    for (const Glyph& glyph : glyphs_) {
        cairo_save(cr);
        // Coordinates are shifted by the area's origin first and scaled afterwards: at 3 pixels
        // per point, a point 2 to the right of area.x lands on pixel 6.
        cairo_scale(cr, pixelsPerPoint, pixelsPerPoint);
        cairo_translate(cr, -area.x, -area.y);
        // The clip is in device points, so it has to be set before the glyph's own matrix is
        // applied. The save and restore around each glyph keep clips from adding up.
        cairo_rectangle(cr, glyph.clip.x, glyph.clip.y, glyph.clip.width, glyph.clip.height);
        cairo_clip(cr);
        const cairo_matrix_t matrix = pixelsToDevice(glyph.pixels, glyph.ctm);
        // The inverse serves only as a test. A singular matrix passed to cairo_transform would put
        // the context in an error state, and the glyphs after it would not be drawn.
        cairo_matrix_t inverse = matrix;
        if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {  // a glyph drawn flat: nothing to show
            cairo_restore(cr);
            continue;
        }
        cairo_transform(cr, &matrix);
        cairo_set_source_surface(cr, glyph.pixels.cairoSurface(), 0, 0);
        // Enlarged, a glyph keeps its hard edges (hatching stays stripes); reduced, it is averaged.
        const double scaleX = std::hypot(matrix.xx, matrix.yx) * pixelsPerPoint;
        const double scaleY = std::hypot(matrix.xy, matrix.yy) * pixelsPerPoint;
        // Both directions must be enlarged for hard edges. A pixel half a point wide at 4 pixels
        // per point has scale 2; if its height comes to 0.8, the averaging filter is used.
        cairo_pattern_set_filter(cairo_get_source(cr),
                                 scaleX >= 1 && scaleY >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    picture.flush();
    return picture;
}

}  // namespace tessaly
