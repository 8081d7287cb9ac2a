#pragma once
// Whether the paint of two freeforms overlaps: the test that lets a path join an earlier freeform of
// the same look even though other shapes were drawn in between. Moving a path down below those
// shapes changes nothing on the slide as long as it shares no painted area with any of them; tiles
// of a mosaic or facets of a plotted surface only touch along their edges.

#include <optional>
#include <vector>

#include "pptx/KSPPTXFreeform.h"
#include "pptx/KSPPTXShape.h"

typedef struct _cairo cairo_t;

namespace tessaly::pptx {

// Coverage is compared on a grid of this many pixels per point: paint that overlaps by less than
// about a pixel's width (0.125 pt) does not count.
inline constexpr double kOverlapPixelsPerPoint = 8.0;
// A test renders at most this many pixels on a side; larger areas are compared on a coarser grid.
inline constexpr int kMaxOverlapSide = 512;
// A pixel counts as painted by both when their anti-aliased coverages add up to more than this
// (of 1 each): two paths that only share an edge add up to about one along it.
inline constexpr double kOverlapCoverageSum = 1.5;
// Two filled paths that both have an outline at most this wide (points) are compared by their
// fills alone. Plotted surfaces and mosaics outline every facet with such a line (a wireframe, or
// a line in the fill's own colour against seams), which lies over the neighbours' edges: below
// them only the colour of that hairline along the shared edge changes. Against anything else (a
// table's rule beside a shaded cell) the outline counts, as it could cover it.
inline constexpr float kWidestThinOutline = 0.5f;

// Where two paths merely touch, a viewer's anti-aliased edge of the one drawn later covers the
// other's edge: invisible between facets, but it eats a thin rule beside a shaded cell. So a path
// keeps this clearance (points) from any thin path: one narrower than kThinPathSide (points, its
// box's smaller side) or one only stroked.
inline constexpr float kThinPathSide = 1.5f;
inline constexpr float kTouchClearance = 1.0f;
// Within the clearance, paths may touch along at most this length (points): a line that ends at a
// box, or lines that meet at a node, lose a pixel or two of their end below the other; a rule that
// runs along a cell's edge would lose its length.
inline constexpr double kLongestTouch = 4.0;

// Strokes thinner than this (points) are tested as this wide: a zero width is the thinnest line a
// viewer can draw, still a line.
inline constexpr float kThinnestStroke = 0.25f;

// The area one path of a freeform paints: its box (grown by half the line width when stroked).
struct PathExtent {
    KSPPTXShape::Box box;
    size_t path = 0;  // 0 for the freeform's points, i + 1 for morePaths[i]
};

// Paints one path of `freeform` (`points`) into `cr` in its current source: the fill when filled,
// and the stroke when stroked and `withOutline`, widened by `clearance` points all round. Strokes are
// solid (dashes ignored) and at least kThinnestStroke wide.
void drawPaint(cairo_t* cr, const KSPPTXFreeform& freeform, const std::vector<FreeformPoint>& points,
               bool withOutline, float clearance = 0);

// The box (points) that drawPaint with the outline paints for one path of `freeform`, mitred
// corners included; nothing when it paints nothing or cannot be measured. It is measured in
// `scratch`, a context its caller keeps for such measurements, which is left as it was.
std::optional<KSPPTXShape::Box> paintBox(cairo_t* scratch, const KSPPTXFreeform& freeform,
                                         const std::vector<FreeformPoint>& points);

// The points of path `path` of `freeform` (numbered as in PathExtent).
const std::vector<FreeformPoint>& pathPoints(const KSPPTXFreeform& freeform, size_t path);

// The extents of every path of `freeform` (its points, then its further paths).
std::vector<PathExtent> pathExtents(const KSPPTXFreeform& freeform);

// Whether the paint of `a` and of `b` overlaps by more than a hairline. `aPaths` and `bPaths` are
// their pathExtents. Both freeforms' fills and strokes count.
bool paintOverlaps(const KSPPTXFreeform& a, const std::vector<PathExtent>& aPaths, const KSPPTXFreeform& b,
                   const std::vector<PathExtent>& bPaths);

}  // namespace tessaly::pptx
