/*
 * Converts the core's paths and colours into plain values for the records. A path is walked
 * subpath by subpath, each point going through the matrix, into one flat list where a moveTo marks
 * each new subpath. Colours go through their colour space to RGB and are then rounded to bytes.
 */
#include "extract/PathGeometry.h"

#include "GfxState.h"
#include "records/Geometry.h"

namespace tessaly {

namespace {

PathPoint devicePoint(const double* m, double x, double y) {
    const PlanePoint p = applyToPoint(m, x, y);
    return PathPoint{static_cast<float>(p.x), static_cast<float>(p.y)};
}

// A curve carries two control points and its end point; the other kinds carry one point. The
// caller fills in the points.
PathElement element(int kind) {
    PathElement e;
    e.elementKind = kind;
    e.pointCount = kind == PathElement::kCurveTo ? 3 : 1;
    return e;
}

// Adding half before the shift rounds to nearest: 32768 gives 8388608 >> 16 = 128, and 65536 gives
// 255. Components must lie within 0 to 65536, or the cast to a byte wraps.
std::uint8_t toByte(GfxColorComp c) {
    constexpr int kShift = 16;
    constexpr int kHalf = 32768;
    return static_cast<std::uint8_t>((static_cast<long long>(c) * 255 + kHalf) >> kShift);
}

}  // namespace

std::vector<PathElement> pathElementsOf(const GfxPath* path, const double* ctm) {
    std::vector<PathElement> elements;
    if (!path) return elements;
    for (int s = 0; s < path->getNumSubpaths(); ++s) {
        const GfxSubpath* subpath = path->getSubpath(s);
        const int n = subpath->getNumPoints();
        if (n <= 0) continue;
        int last = n - 1;
        // The core closes a subpath by appending a line back to its start point; that line is
        // expressed by the `closed` flag instead. (The end point of a curve is never removed.)
        const bool closingLine = subpath->isClosed() && last >= 1 && !subpath->getCurve(last - 1) &&
                                 subpath->getX(last) == subpath->getX(0) && subpath->getY(last) == subpath->getY(0);
        // A closed rectangle has five points, the fifth equal to the first; dropping it leaves a
        // moveTo and three lines.
        if (closingLine) --last;

        PathElement move = element(PathElement::kMoveTo);
        move.points[0] = devicePoint(ctm, subpath->getX(0), subpath->getY(0));
        elements.push_back(move);
        for (int j = 1; j <= last;) {
            // The core sets the curve flag on control points and not on end points, so a flag here
            // means j, j + 1 and j + 2 form one curve. The bound keeps those reads inside the
            // subpath.
            if (subpath->getCurve(j) && j + 2 <= n - 1) {
                PathElement curve = element(PathElement::kCurveTo);
                for (int k = 0; k < 3; ++k)
                    curve.points[static_cast<size_t>(k)] = devicePoint(ctm, subpath->getX(j + k), subpath->getY(j + k));
                elements.push_back(curve);
                j += 3;
            } else {
                PathElement line = element(PathElement::kLineTo);
                line.points[0] = devicePoint(ctm, subpath->getX(j), subpath->getY(j));
                elements.push_back(line);
                j += 1;
            }
        }
        // The list cannot be empty here, since the moveTo was just added; a closed subpath of a
        // single point marks that moveTo.
        if (subpath->isClosed()) elements.back().closed = 1;
    }
    return elements;
}

std::vector<PathElement> pathElementsOf(GfxState* state) { return pathElementsOf(state->getPath(), state->getCTM()); }

std::array<std::uint8_t, 3> colorBytes(GfxColorSpace* space, const GfxColor* color) {
    // A missing colour space gives black as well, before `color` is read.
    if (!space || space->getMode() == csPattern) return {0, 0, 0};
    GfxRGB rgb;
    space->getRGB(color, &rgb);
    return {toByte(rgb.r), toByte(rgb.g), toByte(rgb.b)};
}

// Components have meaning only in their own colour space, so space and colour must both come from
// the fill side, or both from the stroke side as below.
std::array<std::uint8_t, 3> fillColorBytes(GfxState* state) {
    return colorBytes(state->getFillColorSpace(), state->getFillColor());
}

std::array<std::uint8_t, 3> strokeColorBytes(GfxState* state) {
    return colorBytes(state->getStrokeColorSpace(), state->getStrokeColor());
}

}  // namespace tessaly
