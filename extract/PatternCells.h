#pragma once
// Tiling pattern cells drawn by the PDF core's own raster device (Splash): one cell of a tiling
// pattern as a bitmap, its tiling over an area as a Cairo pattern, and its average colour for text
// and outlines painted with the pattern.

#include <cairo.h>

#include <array>
#include <cstdint>

#include "platform/ImageSurface.h"

class Gfx;
class GfxState;
class GfxTilingPattern;
class PDFDoc;

namespace tessaly {

class PageWorkBudget;

// One period of a tiling pattern: xStep x yStep pattern units from the pattern's bounding box
// corner, drawn at `pixelsPerUnitX` x `pixelsPerUnitY` (each side kept between 1 pixel and
// kMaxPatternCellSide). Content beyond one period wraps around, as tiling would paint it there.
struct PatternCell {
    platform::ImageSurface pixels;  // Argb32, straight colour
    // Pattern space to cell pixels: u = (x - originX) * scaleX, v = (originY - y) * scaleY.
    double originX = 0;
    double originY = 0;
    double scaleX = 1;
    double scaleY = 1;
};

// Cell sides are capped at this many pixels: a cell spanning the page at a high resolution would
// take more memory than the picture it tiles.
inline constexpr int kMaxPatternCellSide = 2048;

// Draws the cell of `pattern` with the document's resources (`parent`, the display running now, or
// nullptr). An uncoloured pattern (paint type 2) takes `stencilRGB` where its content paints.
// The cell's content counts against the page's `budget`: what lies past it is not drawn.
// The cell is invalid when the pattern has no period or no document is given.
PatternCell renderPatternCell(PDFDoc* document, Gfx* parent, GfxTilingPattern* pattern, double pixelsPerUnitX,
                              double pixelsPerUnitY, const std::array<std::uint8_t, 3>& stencilRGB,
                              PageWorkBudget& budget);

// A repeating Cairo pattern of the cell, in pattern space (its matrix maps pattern space to the
// cell's pixels). The caller destroys it.
cairo_pattern_t* repeatingPatternOf(const PatternCell& cell);

// The mean colour of the cell's painted pixels, weighted by their alpha; white when nothing paints.
std::array<std::uint8_t, 3> averageColorOf(const PatternCell& cell);

// The colour standing for a tiling pattern in text or outlines: the set colour of an uncoloured
// pattern, the average of a coloured one's cell (drawn small, within `budget`), black without a
// document.
std::array<std::uint8_t, 3> tilingPatternColor(PDFDoc* document, GfxState* state, GfxTilingPattern* pattern,
                                               bool stroke, PageWorkBudget& budget);

// The state's fill colour as one colour: for a pattern, the shading's middle colour or the tiling
// pattern's colour (tilingPatternColor).
std::array<std::uint8_t, 3> solidFillColor(PDFDoc* document, GfxState* state, PageWorkBudget& budget);

}  // namespace tessaly
