/*
 * Draws one period of a tiling pattern into a bitmap and derives from it a repeating Cairo pattern
 * or a mean colour. renderPatternCell chooses a whole-pixel size, runs the pattern's content
 * through drawCellCopy into a Splash device and copies the result into the cell's surface. The
 * cell's origin and scale serve both that drawing and the Cairo matrix, so the two mappings must
 * change together. solidFillColor passes tilings on to tilingPatternColor, which draws a cell only
 * for coloured patterns.
 */
#include "extract/PatternCells.h"

#include <algorithm>
#include <cmath>

#include "Gfx.h"
#include "GfxState.h"
#include "PDFDoc.h"
#include "extract/BoundedSplashDevice.h"
#include "extract/PathGeometry.h"
#include "extract/ShadingPatterns.h"
#include "splash/SplashBitmap.h"

namespace tessaly {

namespace {

using platform::ImageSurface;
using platform::PixelFormat;
using platform::Rgba;

// Rows of Splash bitmaps are padded to this many bytes.
constexpr int kSplashRowPad = 4;
// Pixels per pattern unit of the cell drawn only to take its average colour.
constexpr double kColorSampleScale = 1.0;
constexpr int kFullAlpha = 255;

// Rounds up, so 10.2 units at 2 pixels per unit (20.4) take 21 pixels. The clamp works on the
// double because casting an out-of-range double to int is undefined.
int cellSide(double units, double pixelsPerUnit) {
    const double pixels = std::ceil(units * pixelsPerUnit);
    // NaN would pass through the clamp unchanged, so it is caught here with the infinities.
    if (!std::isfinite(pixels)) return 1;
    return static_cast<int>(std::clamp(pixels, 1.0, static_cast<double>(kMaxPatternCellSide)));
}

// Draws the pattern's content once, moved by (dx, dy) pattern units, into the Splash device.
void drawCellCopy(PDFDoc* document, Gfx* parent, SplashOutputDev& device, GfxTilingPattern* pattern,
                  const PatternCell& cell, double dx, double dy, PageWorkBudget& budget) {
    const double* bbox = pattern->getBBox();
    PDFRectangle box(bbox[0], bbox[1], bbox[2], bbox[3]);
    Gfx gfx(document, &device, pattern->getResDict(), &box, nullptr, PageWorkBudget::abortCheck, &budget, parent);
    GfxState* state = gfx.getState();
    // Sends pattern point (x, y) to pixel ((x + dx - originX) * scaleX, (originY + dy - y) *
    // scaleY); y is negated because bitmap rows run downwards.
    state->setCTM(cell.scaleX, 0, 0, -cell.scaleY, (dx - cell.originX) * cell.scaleX,
                  (cell.originY + dy) * cell.scaleY);
    // setCTM changes only the state; the device must learn the matrix before the clip and the
    // content use it.
    device.updateCTM(state, 1, 0, 0, 1, 0, 0);
    device.updateAll(state);
    // The content is cut to the pattern's bounding box.
    state->moveTo(bbox[0], bbox[1]);
    state->lineTo(bbox[2], bbox[1]);
    state->lineTo(bbox[2], bbox[3]);
    state->lineTo(bbox[0], bbox[3]);
    state->closePath();
    state->clip();
    device.clip(state);
    // A path left in the state would become part of the first one the content builds.
    state->clearPath();
    gfx.display(pattern->getContentStream());
}

}  // namespace

PatternCell renderPatternCell(PDFDoc* document, Gfx* parent, GfxTilingPattern* pattern, double pixelsPerUnitX,
                              double pixelsPerUnitY, const std::array<std::uint8_t, 3>& stencilRGB,
                              PageWorkBudget& budget) {
    PatternCell cell;
    const double xStep = std::fabs(pattern->getXStep());
    const double yStep = std::fabs(pattern->getYStep());
    // Written as !(step > 0) so that NaN is refused along with zero; both steps are divisors
    // below.
    if (!document || budget.spent() || !(xStep > 0) || !(yStep > 0) || !std::isfinite(xStep) || !std::isfinite(yStep))
        return cell;
    const int width = cellSide(xStep, pixelsPerUnitX);
    const int height = cellSide(yStep, pixelsPerUnitY);
    const double* bbox = pattern->getBBox();
    cell.originX = std::min(bbox[0], bbox[2]);
    // The period's top edge, which becomes row 0: with a lower edge at 5 and yStep 20, it is 25.
    cell.originY = std::min(bbox[1], bbox[3]) + yStep;
    // Taken back from the whole-pixel size, not the requested resolution, so that one period fills
    // the bitmap exactly: xStep 10.2 over 21 pixels gives about 2.059, not 2.
    cell.scaleX = width / xStep;
    cell.scaleY = height / yStep;

    SplashColor paper = {0xff, 0xff, 0xff};
    BoundedSplashDevice device(budget, splashModeRGB8, kSplashRowPad, false, paper);
    device.startDoc(document);
    // At 72 dpi one page unit is one pixel, so this box asks for a bitmap of width x height
    // pixels.
    PDFRectangle pageBox(0, 0, width, height);
    GfxState pageState(72, 72, &pageBox, 0, true);
    device.startPage(0, &pageState, parent ? parent->getXRef() : document->getXRef());
    // Content beyond one period shows again one period away, as its neighbouring tiles paint it.
    const bool wraps = std::fabs(bbox[2] - bbox[0]) > xStep || std::fabs(bbox[3] - bbox[1]) > yStep;
    // With a box from 0 to 15 and xStep 10, content at x = 12 misses the cell in the unshifted
    // copy but lands at x = 2 in the copy with i = -1.
    const int reach = wraps ? 1 : 0;
    for (int j = -reach; j <= reach; ++j)
        for (int i = -reach; i <= reach; ++i)
            drawCellCopy(document, parent, device, pattern, cell, i * xStep, j * yStep, budget);

    SplashBitmap* bitmap = device.getBitmap();
    // The loop below indexes the bitmap by the cell's size, so any other size ends here with the
    // cell's pixels unset.
    if (!bitmap || bitmap->getWidth() != width || bitmap->getHeight() != height) return cell;
    ImageSurface pixels(PixelFormat::Argb32, width, height);
    if (!pixels.valid()) return cell;
    // Paint type 2 content supplies only a shape: its alpha is kept and its drawn colour replaced.
    const bool stencil = pattern->getPaintType() == 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            SplashColor color = {};
            bitmap->getPixel(x, y, color);
            Rgba pixel;
            pixel.r = stencil ? stencilRGB[0] : color[0];
            pixel.g = stencil ? stencilRGB[1] : color[1];
            pixel.b = stencil ? stencilRGB[2] : color[2];
            pixel.a = bitmap->getAlpha(x, y);
            pixels.setPixel(x, y, pixel);
        }
    }
    pixels.markDirty();
    cell.pixels = std::move(pixels);
    return cell;
}

// Cairo pattern matrices run from user space to the surface, so this is the drawing matrix without
// an offset, not its inverse. Adding xStep to x moves u by exactly the surface width, which makes
// the repeat follow the pattern's period. An invalid cell gives nullptr.
cairo_pattern_t* repeatingPatternOf(const PatternCell& cell) {
    if (!cell.pixels.valid()) return nullptr;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell.pixels.cairoSurface());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, cell.scaleX, 0, 0, -cell.scaleY, -cell.originX * cell.scaleX,
                      cell.originY * cell.scaleY);
    cairo_pattern_set_matrix(pattern, &matrix);
    return pattern;
}

// One opaque red pixel and one blue pixel of alpha 85 weigh 1 and 1/3, which gives (191, 0, 64).
// An invalid cell gives black.
std::array<std::uint8_t, 3> averageColorOf(const PatternCell& cell) {
    if (!cell.pixels.valid()) return {0, 0, 0};
    std::array<double, 3> sum{};
    double weight = 0;
    for (int y = 0; y < cell.pixels.height(); ++y) {
        for (int x = 0; x < cell.pixels.width(); ++x) {
            const Rgba pixel = cell.pixels.pixel(x, y);
            const double a = pixel.a / static_cast<double>(kFullAlpha);
            sum[0] += pixel.r * a;
            sum[1] += pixel.g * a;
            sum[2] += pixel.b * a;
            weight += a;
        }
    }
    // A fully transparent cell would otherwise divide zero by zero.
    if (weight <= 0) return {kFullAlpha, kFullAlpha, kFullAlpha};
    return {static_cast<std::uint8_t>(std::lround(sum[0] / weight)),
            static_cast<std::uint8_t>(std::lround(sum[1] / weight)),
            static_cast<std::uint8_t>(std::lround(sum[2] / weight))};
}

std::array<std::uint8_t, 3> tilingPatternColor(PDFDoc* document, GfxState* state, GfxTilingPattern* pattern,
                                               bool stroke, PageWorkBudget& budget) {
    GfxColorSpace* space = stroke ? state->getStrokeColorSpace() : state->getFillColorSpace();
    if (pattern->getPaintType() == 2) {
        // An uncoloured pattern paints in the colour set with it, in the pattern space's base space.
        if (!space || space->getMode() != csPattern) return {0, 0, 0};
        GfxColorSpace* under = static_cast<GfxPatternColorSpace*>(space)->getUnder();
        return colorBytes(under, stroke ? state->getStrokeColor() : state->getFillColor());
    }
    // Paint type 2 has returned above, so the empty stencil colour goes unused.
    const PatternCell cell =
        renderPatternCell(document, nullptr, pattern, kColorSampleScale, kColorSampleScale, {}, budget);
    return averageColorOf(cell);
}

std::array<std::uint8_t, 3> solidFillColor(PDFDoc* document, GfxState* state, PageWorkBudget& budget) {
    GfxColorSpace* space = state->getFillColorSpace();
    if (!space) return {0, 0, 0};
    if (space->getMode() != csPattern) return fillColorBytes(state);
    GfxPattern* pattern = state->getFillPattern();
    if (!pattern) return {0, 0, 0};
    // The type decides which cast is valid: 2 is a shading, and the rest is taken as a tiling.
    if (pattern->getType() == 2) return middleColorOf(static_cast<GfxShadingPattern*>(pattern)->getShading());
    return tilingPatternColor(document, state, static_cast<GfxTilingPattern*>(pattern), false, budget);
}

}  // namespace tessaly
