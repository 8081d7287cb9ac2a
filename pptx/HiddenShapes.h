#pragma once
// Freeforms that nothing of shows on the slide: paths that opaque fills drawn after them cover
// completely. Drawings made for a 3D look (a block of cubes painted back to front) or pages that
// paint a white box over older content leave hundreds of them; on the slide they are invisible
// clutter that a user would select, move and delete by hand. Dropping them changes no pixel.

#include <memory>
#include <vector>

#include "pptx/KSPPTXShape.h"
#include "pptx/PaintedOverlap.h"

namespace tessaly::pptx {

// Paint is compared on a grid of this many pixels per point: a path that shows less than about
// half a pixel (1/8 pt) beyond the fills above it counts as covered, as a viewer's anti-aliasing
// would show at most a faint seam there.
inline constexpr double kCoverPixelsPerPoint = 4.0;
// A pixel of a path counts as showing when more than this share of it (coverage, 0 to 1) is not
// under the fills above.
inline constexpr double kMaxShowingCoverage = 0.5;
// For a stroked path a quarter: a hairline along a cover's edge is a pixel wide in a viewer, and
// its outer half shows.
inline constexpr double kMaxShowingStrokeCoverage = 0.25;
// The covering fills are gathered in one bitmap of at most this many pixels on a side; larger
// drawings are compared on a coarser grid.
inline constexpr int kMaxCoverSide = 4096;
// A slide's paths are tested over at most this many pixels in all (a tenth of a second or so);
// the paths left when it is spent are kept, so that a page of thousands of large overlapping
// fills costs no more.
inline constexpr long long kMaxCoverTestPixels = 50'000'000;

// Removes from `shapes` (bottom first) every freeform all of whose paths lie under the opaque fills
// of freeforms drawn after it, with the matching entry of `extents` (each shape's pathExtents;
// empty for other shapes). Pictures and text never count as covering: their paint can be partly
// transparent.
void removeHiddenFreeforms(std::vector<std::unique_ptr<KSPPTXShape>>& shapes,
                           std::vector<std::vector<PathExtent>>& extents);

}  // namespace tessaly::pptx
