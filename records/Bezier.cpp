#include "records/Bezier.h"

#include <cstddef>

namespace tessaly {

namespace {

// Parameter step between two samples: 1/31 rounded to single precision.
constexpr float kSampleStep = 0.032258064f;

// One coordinate of the curve at `t`, everything in float so that every user of the samples gets
// the same values.
float cubicAt(float start, float control1, float control2, float end, float t) {
    const float c = 3.0f * (control1 - start);
    const float b = 3.0f * (control2 - control1) - c;
    const float a = end - start - c - b;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return a * t3 + b * t2 + c * t + start;
}

}  // namespace

std::array<PathPoint, kBezierSampleCount> sampleBezier(PathPoint p0, PathPoint p1, PathPoint p2, PathPoint p3) {
    std::array<PathPoint, kBezierSampleCount> samples{};
    for (int i = 0; i < kBezierSampleCount; ++i) {
        const float t = static_cast<float>(i) * kSampleStep;
        samples[static_cast<std::size_t>(i)] = {cubicAt(p0.x, p1.x, p2.x, p3.x, t), cubicAt(p0.y, p1.y, p2.y, p3.y, t)};
    }
    return samples;
}

}  // namespace tessaly
