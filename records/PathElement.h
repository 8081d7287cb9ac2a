#pragma once
// One element of a vector path as the interpreter's path hooks record it: a moveTo, lineTo or
// curveTo with its points in device space (points of the displayed page, top-left origin, y down).
// Elements are plain values; they live in the interpreter's pending list or in the freeform record
// that copied them.

#include <array>

namespace tessaly {

// A device-space point, stored in single precision like every recorded path coordinate.
struct PathPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct PathElement {
    // Values of `elementKind`.
    static constexpr int kMoveTo = 0;
    static constexpr int kLineTo = 1;
    static constexpr int kCurveTo = 2;

    // Room for 16 points per element, although a curveTo, the largest element, uses only 3.
    static constexpr int kMaxPoints = 16;

    // A moveTo or lineTo uses points[0]; a curveTo uses points[0..2]: control point 1, control
    // point 2, end point.
    std::array<PathPoint, kMaxPoints> points{};
    int pointCount = 0;   // 1 for moveTo and lineTo, 3 for curveTo
    int elementKind = 0;  // kMoveTo, kLineTo or kCurveTo
    int closed = 0;       // 1 when a closepath follows this element
    int clipMark = 0;     // 1 when a clip operator ran while this was the last pending element
    int dropped = 0;      // 1 when the element is neither drawn nor counted in the freeform's box
};

}  // namespace tessaly
