#pragma once
// The bitmap glyphs of one string of a Type 3 font that carries no text (hatching and symbols set
// as characters), gathered into one picture: a string of a hundred stripe glyphs becomes one
// picture, not a hundred. Plain Cairo; the image collector adds the glyphs and places the result.

#include <array>
#include <cstddef>
#include <vector>

#include "extract/ShadeFill.h"
#include "platform/ImageSurface.h"

namespace tessaly {

class GlyphCanvas {
public:
    // Adds a glyph painted as `pixels` (its colour and alpha in place), which `ctm` maps as an image:
    // the unit square to device points, the first row at the top (y = 1). The glyph shows only
    // inside `clip` (device points): the box of the clip it is drawn in.
    void add(platform::ImageSurface pixels, const std::array<double, 6>& ctm, const ShadeBox& clip);

    bool empty() const { return glyphs_.empty(); }
    void clear() {
        glyphs_.clear();
        bytes_ = 0;
    }
    // The memory the gathered glyph bitmaps take.
    std::size_t bytes() const { return bytes_; }

    // The device box of all glyphs, each cut to its clip, widened to whole points.
    ShadeBox box() const;

    // The glyphs drawn over `area` (their box()), `pixelsPerPoint` pixels to each point;
    // transparent elsewhere.
    platform::ImageSurface render(const ShadeBox& area, double pixelsPerPoint) const;

private:
    struct Glyph {
        platform::ImageSurface pixels;
        std::array<double, 6> ctm;
        ShadeBox clip;
    };
    std::vector<Glyph> glyphs_;
    std::size_t bytes_ = 0;
};

}  // namespace tessaly
