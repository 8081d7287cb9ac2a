#pragma once
// Units and plane geometry shared by every layer: the OOXML drawing unit, points, degrees and
// radians, and the PDF's affine matrices. One definition each, so that a page point becomes the
// same slide point wherever it is converted.

#include <array>
#include <cstdint>
#include <numbers>

namespace tessaly {

// English Metric Units (OOXML's drawing unit) per point: 914,400 per inch, 72 points per inch.
inline constexpr std::int64_t kEmuPerPoint = 12700;
inline constexpr double kPi = std::numbers::pi;
inline constexpr double kFullTurnDegrees = 360.0;

inline double degreesFromRadians(double radians) { return radians * 180.0 / kPi; }
inline double radiansFromDegrees(double degrees) { return degrees * kPi / 180.0; }

// A 2-D affine matrix [a b c d e f] in the PDF convention: (x, y) -> (a·x + c·y + e, b·x + d·y + f).
using AffineMatrix = std::array<double, 6>;

struct PlanePoint {
    double x;
    double y;
};

// The point (x, y) mapped by the matrix `m` (six values as above; the PDF core's matrices are
// plain arrays).
inline PlanePoint applyToPoint(const double* m, double x, double y) {
    return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
}
inline PlanePoint applyToPoint(const AffineMatrix& m, double x, double y) { return applyToPoint(m.data(), x, y); }

// The matrix that maps by `first`, then by `second`.
inline AffineMatrix compose(const AffineMatrix& first, const AffineMatrix& second) {
    return {first[0] * second[0] + first[1] * second[2],
            first[0] * second[1] + first[1] * second[3],
            first[2] * second[0] + first[3] * second[2],
            first[2] * second[1] + first[3] * second[3],
            first[4] * second[0] + first[5] * second[2] + second[4],
            first[4] * second[1] + first[5] * second[3] + second[5]};
}

}  // namespace tessaly
