#pragma once
// Sampling of a cubic Bezier curve into a fixed number of points, shared by the freeform box, the
// shade-fill mask and the freeform point lists written to the slide, so that all three see exactly
// the same points.

#include <array>

#include "records/PathElement.h"

namespace tessaly {

// Number of points a curve is sampled into (parameter steps of 1/31).
inline constexpr int kBezierSampleCount = 32;

// The curve from `p0` (the current point) through control points `p1` and `p2` to `p3`, sampled
// at t = i * 0.032258064f for i = 0..31 and evaluated in single precision in polynomial form
// (a*t^3 + b*t^2 + c*t + p0). Sample 0 is p0; sample 31 is p3 within float rounding.
std::array<PathPoint, kBezierSampleCount> sampleBezier(PathPoint p0, PathPoint p1, PathPoint p2, PathPoint p3);

}  // namespace tessaly
