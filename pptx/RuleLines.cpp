/*
 * Recognises a filled path that is really a thin upright rectangle and can turn it into a stroked
 * line covering the same area. isRule only tests, working on a copy of the points; drawAsRule
 * relies on its checks before it reads the corners and overwrites the path and its paint.
 */
#include "pptx/RuleLines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessaly::pptx {

namespace {

// Corners closer than this (points) are one corner: a path that closes by returning to its start.
constexpr float kSameCorner = 1e-3f;

// Compares each axis by itself, with the tolerance included.
bool samePoint(const FreeformPoint& a, const FreeformPoint& b) {
    return std::fabs(a.x - b.x) <= kSameCorner && std::fabs(a.y - b.y) <= kSameCorner;
}

struct Edges {
    float left, right, top, bottom;
};

// The sides of the rectangle whose first four points are its corners.
Edges edgesOf(const std::vector<FreeformPoint>& corners) {
    // Taking extremes makes the result independent of the starting corner and direction; a fifth,
    // closing point is ignored.
    const auto [left, right] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [top, bottom] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return {left, right, top, bottom};
}

}  // namespace

bool isRule(const KSPPTXFreeform& freeform) {
    if (!freeform.filled || freeform.stroked || !freeform.morePaths.empty()) return false;
    std::vector<FreeformPoint> corners = freeform.points;
    if (corners.size() == 5 && samePoint(corners.front(), corners.back())) corners.pop_back();
    if (corners.size() != 4 || !corners[0].isMove) return false;
    // A further move would start a second subpath, so the four points would not be one outline.
    for (size_t i = 1; i < corners.size(); ++i)
        if (corners[i].isMove) return false;
    // Every edge runs along an axis, and the edges turn: a rectangle, not a bow tie.
    for (size_t i = 0; i < 4; ++i) {
        const FreeformPoint& a = corners[i];
        const FreeformPoint& b = corners[(i + 1) % 4];
        const FreeformPoint& c = corners[(i + 2) % 4];
        const bool horizontal = std::fabs(a.y - b.y) <= kSameCorner;
        const bool vertical = std::fabs(a.x - b.x) <= kSameCorner;
        const bool nextHorizontal = std::fabs(b.y - c.y) <= kSameCorner;
        // Equal flags mean a slanted edge (neither) or one of no real length (both); two
        // horizontal edges in a row mean no turn.
        if (horizontal == vertical || horizontal == nextHorizontal) return false;
    }
    const Edges edges = edgesOf(corners);
    const float thickness = std::min(edges.right - edges.left, edges.bottom - edges.top);
    return thickness > 0 && thickness < kThickestRule;
}

bool drawAsRule(KSPPTXFreeform& freeform) {
    if (!isRule(freeform)) return false;
    // The sides are copied out before points is replaced below.
    const auto [left, right, top, bottom] = edgesOf(freeform.points);
    const float width = right - left, height = bottom - top;
    const float thickness = std::min(width, height);
    if (width >= height) {
        // A rectangle from (10, 20) to (110, 21) becomes a line from (10, 20.5) to (110, 20.5), 1
        // point wide.
        const float middle = (top + bottom) / 2;
        freeform.points = {{left, middle, true, false}, {right, middle, false, false}};
    } else {
        const float middle = (left + right) / 2;
        freeform.points = {{middle, top, true, false}, {middle, bottom, false, false}};
    }
    freeform.filled = false;
    freeform.stroked = true;
    freeform.outlineRed = freeform.fillRed;
    freeform.outlineGreen = freeform.fillGreen;
    freeform.outlineBlue = freeform.fillBlue;
    freeform.outlineOpacity = freeform.fillOpacity;
    freeform.lineWidth = thickness;
    // A flat cap ends the line exactly at the rectangle's short sides; other caps could reach past
    // them.
    freeform.lineCap = 0;
    freeform.dashEntryCount = 0;
    return true;
}

}  // namespace tessaly::pptx
