// Tiling pattern callback of the image collector: the pattern's cell is drawn by the core's raster
// device and tiled over the filled area into one picture, cut to the fill's shape. A path stroked
// with the pattern becomes an outline in the pattern's colour.

#include <cmath>

#include "Error.h"
#include "GfxState.h"
#include "extract/ImageOutputDev.h"
#include "extract/PathGeometry.h"
#include "extract/PatternCells.h"

namespace tessaly {

namespace {

// Pixels per point of a tiling pattern's picture. Patterns are mostly hatching and dots whose
// lines are a fraction of a point wide: at one pixel per point they blur into a light grey.
// Three keep a 0.3 pt line a pixel wide while a full page stays about 1,800 x 2,400 pixels.
constexpr double kPatternPixelsPerPoint = 3;

// a then b, as 2-by-3 matrices of the PDF's row-vector convention.
std::array<double, 6> concat(const double* a, const double* b) {
    return {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],        a[2] * b[0] + a[3] * b[2],
            a[2] * b[1] + a[3] * b[3], a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
}

}  // namespace

bool ImageOutputDev::tilingPatternFill(GfxState* state, Gfx* gfx, Catalog*, GfxTilingPattern* pattern,
                                       const double* matrix, int, int, int, int, double, double) {
    // Always handled: the core's own fallback would paint every tile through the path callbacks.
    guardedDrawing("tiling pattern", [&] { drawTilingPattern(state, gfx, pattern, matrix); });
    return true;
}

void ImageOutputDev::drawTilingPattern(GfxState* state, Gfx* gfx, GfxTilingPattern* pattern, const double* matrix) {
    flushPending();
    if (inStringOp_ || inPatternImageMask_) return;
    // For an uncoloured pattern the core has set the colour it paints in as the fill colour.
    const std::array<std::uint8_t, 3> stencilRGB = fillColorBytes(state);
    // Pattern space to device space.
    const std::array<double, 6> toDevice = concat(matrix, state->getCTM());
    // The cell is drawn at the device size of a pattern unit, one pixel per point.
    const double unitX = std::hypot(toDevice[0], toDevice[1]);
    const double unitY = std::hypot(toDevice[2], toDevice[3]);
    if (extras_.strokeClip) {
        const std::array<std::uint8_t, 3> rgb =
            pattern->getPaintType() == 2
                ? stencilRGB
                : averageColorOf(renderPatternCell(document_, gfx, pattern, unitX, unitY, {}, workBudget_));
        strokeWithColor(state, rgb);
        return;
    }
    const ShadeBox box = clipBoxOf(state);
    if (shadeBoxTooLarge(box)) {
        leaveOut("tiling pattern", "its area is beyond the picture size limits");
        return;
    }
    if (!isDrawableShadeBox(box)) return;
    // A box too large for the finer picture keeps one pixel per point.
    const ShadeBox fine{0, 0, box.width * kPatternPixelsPerPoint, box.height * kPatternPixelsPerPoint};
    const double pixelsPerPoint = shadeBoxTooLarge(fine) ? 1 : kPatternPixelsPerPoint;
    const PatternCell cell = renderPatternCell(document_, gfx, pattern, unitX * pixelsPerPoint, unitY * pixelsPerPoint,
                                               stencilRGB, workBudget_);
    cairo_pattern_t* tiles = repeatingPatternOf(cell);
    if (!tiles) return;
    placePatternPicture(state, box, toDevice, tiles, pixelsPerPoint);
}

}  // namespace tessaly
