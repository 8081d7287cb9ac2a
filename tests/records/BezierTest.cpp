// Curve sampling: 32 points from the start point to the end point, on the cubic curve.

#include <gtest/gtest.h>

#include <cmath>

#include "records/Bezier.h"

namespace tessaly {
namespace {

// Points stay within a page of a few hundred points, where single precision keeps about 1e-4
// points of absolute accuracy per operation; a handful of operations stay well inside this.
constexpr double kFloatTolerance = 2e-3;  // points

struct DoublePoint {
    double x;
    double y;
};

// Independent reference: the Bernstein form of the cubic, in double precision, at t = i / 31.
DoublePoint bernsteinAt(PathPoint p0, PathPoint p1, PathPoint p2, PathPoint p3, int i) {
    const double t = i / 31.0;
    const double u = 1.0 - t;
    const double w0 = u * u * u;
    const double w1 = 3.0 * u * u * t;
    const double w2 = 3.0 * u * t * t;
    const double w3 = t * t * t;
    return {w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y};
}

TEST(SampleBezierTest, StraightSegmentGivesEvenlySpacedPointsOnTheLine) {
    const PathPoint p0{10.0f, 20.0f};
    const PathPoint p3{70.0f, 110.0f};
    // Control points at one and two thirds of the way: the curve is the segment at constant speed.
    const PathPoint p1{30.0f, 50.0f};
    const PathPoint p2{50.0f, 80.0f};

    const auto samples = sampleBezier(p0, p1, p2, p3);
    ASSERT_EQ(samples.size(), 32u);

    EXPECT_EQ(samples.front().x, p0.x);
    EXPECT_EQ(samples.front().y, p0.y);
    EXPECT_NEAR(samples.back().x, p3.x, kFloatTolerance);
    EXPECT_NEAR(samples.back().y, p3.y, kFloatTolerance);

    const double dx = p3.x - p0.x;
    const double dy = p3.y - p0.y;
    const double length = std::hypot(dx, dy);
    for (int i = 0; i < 32; ++i) {
        const PathPoint& s = samples[static_cast<size_t>(i)];
        const double offLine = ((s.x - p0.x) * dy - (s.y - p0.y) * dx) / length;
        EXPECT_NEAR(offLine, 0.0, kFloatTolerance) << "sample " << i;
        EXPECT_NEAR(s.x, p0.x + dx * i / 31.0, kFloatTolerance) << "sample " << i;
    }
}

TEST(SampleBezierTest, CurveMatchesDoublePrecisionBernsteinForm) {
    struct Curve {
        PathPoint p0, p1, p2, p3;
    };
    const Curve curves[] = {
        {{100.0f, 700.0f}, {150.0f, 500.0f}, {400.0f, 780.0f}, {550.0f, 600.0f}},  // S-shaped
        {{300.0f, 300.0f}, {600.0f, 0.0f}, {0.0f, 0.0f}, {300.0f, 300.0f}},        // closed loop
        {{0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.25f}},              // a single point
    };
    for (const Curve& c : curves) {
        const auto samples = sampleBezier(c.p0, c.p1, c.p2, c.p3);
        EXPECT_EQ(samples.front().x, c.p0.x);
        EXPECT_EQ(samples.front().y, c.p0.y);
        EXPECT_NEAR(samples.back().x, c.p3.x, kFloatTolerance);
        EXPECT_NEAR(samples.back().y, c.p3.y, kFloatTolerance);
        for (int i = 0; i < 32; ++i) {
            const DoublePoint expected = bernsteinAt(c.p0, c.p1, c.p2, c.p3, i);
            EXPECT_NEAR(samples[static_cast<size_t>(i)].x, expected.x, kFloatTolerance) << "sample " << i;
            EXPECT_NEAR(samples[static_cast<size_t>(i)].y, expected.y, kFloatTolerance) << "sample " << i;
        }
    }
}

}  // namespace
}  // namespace tessaly
