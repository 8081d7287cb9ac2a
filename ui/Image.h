#pragma once
// A PNG skin image held as a Cairo image surface. A missing or unreadable file gives an empty image,
// which draws nothing and measures 0 x 0: a missing skin image leaves its area blank.

#include <cairo.h>

#include <memory>
#include <string>

#include "ui/Geometry.h"

namespace tessaly::ui {

class Image {
public:
    Image() = default;
    // Reads a PNG file; an empty image when it cannot be read.
    static Image load(const std::string& path);
    // Takes over a Cairo image surface made elsewhere (a rendered page, for instance); the image owns
    // the reference. A null or failed surface gives an empty image.
    static Image adopt(cairo_surface_t* surface);

    bool empty() const { return !surface_; }
    int width() const;
    int height() const;
    Size size() const { return {width(), height()}; }
    cairo_surface_t* surface() const { return surface_.get(); }

    // Draws the image at its natural size with its top-left corner at (x, y).
    void draw(cairo_t* cr, int x, int y) const;
    // Draws the image scaled to the rectangle.
    void drawScaled(cairo_t* cr, const Rect& target) const;
    // Draws the image stretched over the rectangle keeping `edge` pixels on every side unscaled
    // (corners copied, sides stretched in one direction, the middle in both).
    void drawNineSlice(cairo_t* cr, const Rect& target, int edge) const;

private:
    std::shared_ptr<cairo_surface_t> surface_;
};

}  // namespace tessaly::ui
