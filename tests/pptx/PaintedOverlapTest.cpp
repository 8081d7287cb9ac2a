/*
 * Builds small freeforms with known geometry and checks when paintOverlaps says that two of them
 * share painted area. The builders return shapes by shared pointer; the overlap helpers measure
 * both shapes with pathExtents and pass shapes and extents on together. One test runs a table of
 * shape pairs, the other a freeform made of two separate paths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "pptx/PaintedOverlap.h"
#include "tests/pptx/FreeformFixtures.h"

namespace tessaly::pptx {
namespace {

using Shape = std::shared_ptr<KSPPTXFreeform>;

// A negative outline leaves the shape unstroked, while 0 still strokes it, with line width 0.
Shape rect(float x, float y, float width, float height, bool filled = true, float outline = -1) {
    Shape shape = std::make_shared<KSPPTXFreeform>(0);
    KSPPTXFreeform& f = *shape;
    testing::shapeAsRectangle(f, x, y, width, height);
    f.filled = filled;
    f.fillRed = 200;
    if (outline >= 0) {
        f.stroked = true;
        f.lineWidth = outline;
        f.outlineRed = 100;  // a darker wireframe line
    }
    return shape;
}

Shape square(float x, float y, float size, bool filled = true, float outline = -1) {
    return rect(x, y, size, size, filled, outline);
}

// The ends may come in either direction, as min and abs put the box in order. An upright or level
// line gets a box without width or height: (5, -5) to (5, 15) gives width 0 and height 20.
Shape line(float x0, float y0, float x1, float y1, float width) {
    Shape shape = std::make_shared<KSPPTXFreeform>(0);
    KSPPTXFreeform& f = *shape;
    f.points = {{x0, y0, true, false}, {x1, y1}};
    f.x = std::min(x0, x1);
    f.y = std::min(y0, y1);
    f.width = std::abs(x1 - x0);
    f.height = std::abs(y1 - y0);
    f.stroked = true;
    f.lineWidth = width;
    return shape;
}

bool overlaps(const Shape& a, const Shape& b) { return paintOverlaps(*a, pathExtents(*a), *b, pathExtents(*b)); }
bool overlapsJoined(const Shape& a, const KSPPTXFreeform& b) {
    return paintOverlaps(*a, pathExtents(*a), b, pathExtents(b));
}

// Touching tiles do not count, nor does a shared strip of 0.05 pt (x 9.95 to 10), but one of 2 pt
// does. Thin rules differ: a 0.5 pt rule starting at x = 10 only touches the tile's side yet
// counts, while one that meets the side with its end does not.
TEST(PaintedOverlap, OnlyPaintSharedBeyondAHairlineCounts) {
    struct Case {
        const char* what;
        Shape a, b;
        bool overlap;
    } cases[] = {
        {"tiles touching along an edge", square(0, 0, 10), square(10, 0, 10), false},
        {"tiles touching at a corner", square(0, 0, 10), square(10, 10, 10), false},
        {"one tile over another by 2 pt", square(0, 0, 10), square(8, 0, 10), true},
        {"a tile inside another", square(0, 0, 10), square(3, 3, 2), true},
        {"tiles overlapping by 0.05 pt", square(0, 0, 10), square(9.95f, 0, 10), false},
        {"facets with thin wireframe outlines", square(0, 0, 10, true, 0.2f), square(10, 0, 10, true, 0.2f), false},
        {"tiles with 1 pt outlines", square(0, 0, 10, true, 1), square(10, 0, 10, true, 1), true},
        {"a shaded cell's thin outline over the rule beside it", square(0, 0, 10, true, 0.5f),
         square(10.1f, 0, 0.3f, true), true},
        {"a thin line across a tile", line(-5, 5, 15, 5, 0.25f), square(0, 0, 10), true},
        {"a hairline (width 0) across a tile", line(5, -5, 5, 15, 0), square(0, 0, 10), true},
        {"a line beside a tile", line(-5, 12, 15, 12, 1), square(0, 0, 10), false},
        {"a line along a tile's edge", line(-5, 10.5f, 15, 10.5f, 0.5f), square(0, 0, 10), true},
        {"a thin rule along a shaded cell", square(0, 0, 10), rect(10, 0, 0.5f, 10), true},
        {"a thin rule whose end touches a shaded cell", square(0, 0, 10), rect(10, 4, 20, 0.5f), false},
        {"a line ending at a box's edge", line(-20, 5, 0, 5, 0.5f), square(0, 0, 10), false},
        {"a line ending at a box's corner", line(-20, -20, 0, 0, 0.5f), square(0, 0, 10), false},
        {"an outline only square around a tile", square(-2, -2, 14, false, 0.5f), square(0, 0, 10), false},
        {"an outline only square across a tile", square(5, 5, 14, false, 0.5f), square(0, 0, 10), true},
    };
    // Each pair is tried both ways, because the answer must not depend on which shape is passed
    // first.
    for (const Case& c : cases) {
        EXPECT_EQ(overlaps(c.a, c.b), c.overlap) << c.what;
        EXPECT_EQ(overlaps(c.b, c.a), c.overlap) << c.what << " (the other way)";
    }
}

TEST(PaintedOverlap, EveryJoinedPathOfAFreeformIsTested) {
    KSPPTXFreeform joined(0);
    joined.points = square(0, 0, 10)->points;
    joined.filled = true;
    joined.morePaths.push_back(square(50, 0, 10)->points);
    joined.width = 60;
    const std::vector<PathExtent> extents = pathExtents(joined);
    ASSERT_EQ(extents.size(), 2u);
    EXPECT_EQ(extents[1].path, 1u);
    EXPECT_FLOAT_EQ(extents[1].box.x, 50);
    // Clear of both paths, though inside the freeform's box; then over the second path.
    EXPECT_FALSE(overlapsJoined(square(25, 0, 10), joined));
    // This square covers x 55 to 65 and y 5 to 15, so it shares a 5 by 5 pt corner with the second
    // path.
    EXPECT_TRUE(overlapsJoined(square(55, 5, 10), joined));
}

}  // namespace
}  // namespace tessaly::pptx
