/*
 * Tests drawAsRule, which changes a thin filled rectangle in place into a stroked line of two
 * points and returns false for other freeforms. Both tests build their freeforms with filledPath;
 * the first checks the line's place, width and colours, the second that a refused path keeps its
 * number of points.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pptx/RuleLines.h"
#include "tests/pptx/FreeformFixtures.h"

namespace tessaly::pptx {
namespace {

// The three colour values differ, so a mix-up of channels shows when the fill colour moves to the
// outline.
std::unique_ptr<KSPPTXFreeform> filledPath(std::vector<FreeformPoint> points) {
    auto made = std::make_unique<KSPPTXFreeform>(0);
    KSPPTXFreeform& f = *made;
    f.points = std::move(points);
    f.filled = true;
    f.fillRed = 10;
    f.fillGreen = 20;
    f.fillBlue = 30;
    f.fillOpacity = 0.5f;
    return made;
}

using testing::rectanglePoints;

// The short side becomes the line width and the line runs along its middle. A rectangle at y 20
// with height 0.5 gives a line at y 20.25; one at x 10 with width 0.48 gives a line at x 10.24.
TEST(RuleLines, AThinFilledRectangleBecomesALineAlongItsMiddle) {
    struct Case {
        const char* what;
        std::vector<FreeformPoint> points;
        float x0, y0, x1, y1, width;
    } cases[] = {
        {"a horizontal rule", rectanglePoints(10, 20, 300, 0.5f), 10, 20.25f, 310, 20.25f, 0.5f},
        {"a vertical rule", rectanglePoints(10, 20, 0.48f, 12), 10.24f, 20, 10.24f, 32, 0.48f},
        {"a rule drawn back to its start",
         {{10, 20, true, false}, {10, 21}, {200, 21}, {200, 20}, {10, 20, false, true}},
         10, 20.5f, 200, 20.5f, 1},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<KSPPTXFreeform> made = filledPath(c.points);
        KSPPTXFreeform& f = *made;
        ASSERT_TRUE(drawAsRule(f)) << c.what;
        // Guards the indexing below. The third case starts with five points, the last repeating
        // the first.
        ASSERT_EQ(f.points.size(), 2u) << c.what;
        EXPECT_TRUE(f.points[0].isMove);
        EXPECT_FALSE(f.points[1].isMove || f.points[1].closeAfter) << c.what;
        EXPECT_NEAR(f.points[0].x, c.x0, 1e-4) << c.what;
        EXPECT_NEAR(f.points[0].y, c.y0, 1e-4) << c.what;
        EXPECT_NEAR(f.points[1].x, c.x1, 1e-4) << c.what;
        EXPECT_NEAR(f.points[1].y, c.y1, 1e-4) << c.what;
        EXPECT_NEAR(f.lineWidth, c.width, 1e-5) << c.what;
        EXPECT_TRUE(f.stroked && !f.filled) << c.what;
        // Cap 0 ends the line exactly at its end points, so it is no longer than the rectangle
        // was.
        EXPECT_EQ(f.lineCap, 0) << c.what;
        EXPECT_EQ(f.outlineRed, 10);
        EXPECT_EQ(f.outlineBlue, 30);
        EXPECT_FLOAT_EQ(f.outlineOpacity, 0.5f);
    }
}

TEST(RuleLines, OtherPathsStayAsTheyAre) {
    struct Case {
        const char* what;
        std::vector<FreeformPoint> points;
        // Applied after filledPath has set the fill; nullptr leaves the freeform as built.
        void (*change)(KSPPTXFreeform&);
    } cases[] = {
        {"a bar of 2 pt", rectanglePoints(0, 0, 100, 2), nullptr},
        {"an empty rectangle", rectanglePoints(0, 0, 100, 0), nullptr},
        {"a thin diamond", {{0, 0, true, false}, {50, 0.4f}, {100, 0}, {50, -0.4f, false, true}}, nullptr},
        {"a bow tie", {{0, 0, true, false}, {100, 0.5f}, {100, 0}, {0, 0.5f, false, true}}, nullptr},
        {"a triangle", {{0, 0, true, false}, {100, 0}, {100, 0.5f, false, true}}, nullptr},
        {"a rectangle with an outline", rectanglePoints(0, 0, 100, 0.5f), [](KSPPTXFreeform& f) { f.stroked = true; }},
        {"two rectangles in one freeform", rectanglePoints(0, 0, 100, 0.5f),
         [](KSPPTXFreeform& f) { f.morePaths.push_back(rectanglePoints(0, 10, 100, 0.5f)); }},
        {"an outline only", rectanglePoints(0, 0, 100, 0.5f),
         [](KSPPTXFreeform& f) {
             f.filled = false;
             f.stroked = true;
         }},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<KSPPTXFreeform> f = filledPath(c.points);
        if (c.change) c.change(*f);
        EXPECT_FALSE(drawAsRule(*f)) << c.what;
        EXPECT_EQ(f->points.size(), c.points.size()) << c.what;
    }
}

}  // namespace
}  // namespace tessaly::pptx
