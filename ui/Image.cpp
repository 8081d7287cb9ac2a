/*
 * Loads or takes over a Cairo surface and paints it at natural size, scaled, or in nine pieces;
 * the last two go through blit(). Copies of an Image share one surface, which is destroyed with
 * its last owner. Painting happens between save and restore, so the caller's source, clip and
 * transform stay as they were.
 */
#include "ui/Image.h"

#include <algorithm>

namespace tessaly::ui {

Image Image::load(const std::string& path) {
    Image image;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed read through an error surface, not a null pointer, so the status has
    // to be tested.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return image;
    }
    image.surface_.reset(surface, cairo_surface_destroy);
    return image;
}

Image Image::adopt(cairo_surface_t* surface) {
    Image image;
    if (!surface) return image;
    // The reference is consumed on failure too, so the caller must not destroy the surface after
    // either outcome.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return image;
    }
    image.surface_.reset(surface, cairo_surface_destroy);
    return image;
}

int Image::width() const { return surface_ ? cairo_image_surface_get_width(surface_.get()) : 0; }
int Image::height() const { return surface_ ? cairo_image_surface_get_height(surface_.get()) : 0; }

void Image::draw(cairo_t* cr, int x, int y) const {
    if (empty()) return;
    cairo_save(cr);
    cairo_set_source_surface(cr, surface_.get(), x, y);
    cairo_rectangle(cr, x, y, width(), height());
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

// Copies the source rectangle (sx, sy, sw, sh) of the surface onto the target rectangle, scaled.
void blit(cairo_t* cr, cairo_surface_t* surface, double sx, double sy, double sw, double sh, double tx, double ty,
          double tw, double th) {
    // Slices are empty when the edge is 0 or the middle vanishes; a zero scale would put the Cairo
    // context into an error state.
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return;
    cairo_save(cr);
    // The clip is set in target coordinates, before the scale changes the units to source pixels;
    // without it the padded source would paint beyond the target.
    cairo_rectangle(cr, tx, ty, tw, th);
    cairo_clip(cr);
    cairo_translate(cr, tx, ty);
    cairo_scale(cr, tw / sw, th / sh);
    cairo_set_source_surface(cr, surface, -sx, -sy);
    // Pad so that stretched strips do not fade into transparency at their ends.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

void Image::drawScaled(cairo_t* cr, const Rect& target) const {
    if (empty()) return;
    blit(cr, surface_.get(), 0, 0, width(), height(), target.x, target.y, target.width, target.height);
}

void Image::drawNineSlice(cairo_t* cr, const Rect& target, int edge) const {
    if (empty()) return;
    const int w = width(), h = height();
    // Limited to half of the image and of the target so that corners cannot overlap: a target 4
    // wide cuts an edge of 3 to 2. For a 16 x 16 image, edge 3 and a 100 x 24 target, source
    // columns of 3, 10 and 3 pixels are drawn 3, 94 and 3 wide.
    const int e = std::max(0, std::min({edge, w / 2, h / 2, target.width / 2, target.height / 2}));
    const double sx[] = {0.0, double(e), double(w - e)};
    const double sw[] = {double(e), double(w - 2 * e), double(e)};
    const double sy[] = {0.0, double(e), double(h - e)};
    const double sh[] = {double(e), double(h - 2 * e), double(e)};
    const double tx[] = {double(target.x), double(target.x + e), double(target.right() - e)};
    const double tw[] = {double(e), double(target.width - 2 * e), double(e)};
    const double ty[] = {double(target.y), double(target.y + e), double(target.bottom() - e)};
    const double th[] = {double(e), double(target.height - 2 * e), double(e)};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            blit(cr, surface_.get(), sx[column], sy[row], sw[column], sh[row], tx[column], ty[row], tw[column],
                 th[row]);
}

}  // namespace tessaly::ui
